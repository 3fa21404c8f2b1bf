#include "app/InterfaceFiles.h"

#include "app/TamrilAppDelegate.h"
#include "ui/InterfaceFile.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <memory>

namespace tamril {

void registerMainInterfaceFiles()
{
    // The main screen's file gives only its view: the content area under the status bar.
    ui::InterfaceFile::registerFile("MainViewController", [](ui::ViewController& owner) {
        owner.setView(std::make_unique<ui::View>(ui::Rect { 0, 0, 320, 460 }));
    });
}

std::unique_ptr<TamrilAppDelegate> loadMainWindow()
{
    auto delegate = std::make_unique<TamrilAppDelegate>();
    delegate->setWindow(std::make_unique<ui::Window>(ui::Rect { 0, 0, 320, 460 }));
    return delegate;
}

}
