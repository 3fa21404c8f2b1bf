#pragma once

#include <memory>

namespace tamril {

class TamrilAppDelegate;

// Registers every interface file of the program with ui::InterfaceFile (once; later calls do
// nothing). The screens' files are grouped by where they belong.
void registerInterfaceFiles();

void registerMainInterfaceFiles();    // the main interface file, "MainViewController"
void registerOptionsInterfaceFiles(); // "OptionsViewController", "SearchController", the new-city form

// The main interface file, "MainWindow": the application's delegate with its window connected.
std::unique_ptr<TamrilAppDelegate> loadMainWindow();

}
