#include "app/Commands.h"
#include "app/ProgramOutput.h"
#include "ui/qt/QtDesktop.h"

// The commands are a table (app/Commands.cpp); this gives them the Qt desktop. Every command's
// output is checked in one place: what was written and lost is a failure.
int main(int argc, char** argv)
{
    tamril::ui::qt::QtDesktop desktop(argc, argv);
    return tamril::ProgramOutput::closeStandardOutput(tamril::Commands::run(argc, argv, desktop));
}
