/*
 * Builds a window around one screen controller, which the window owns while a raw pointer is kept,
 * and resets the process-wide toolkit state afterwards.
 */
#include "MainScreenHarness.h"

#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"

namespace tamril::test {

MainScreenHarness::MainScreenHarness()
{
    auto controller = std::make_unique<MainViewController>();
    m_controller = controller.get();
    m_window.setRootViewController(std::move(controller));
}

MainScreenHarness::~MainScreenHarness()
{
    ui::RunLoop::main().reset();
    ui::Application::shared().reset();
}

void MainScreenHarness::show()
{
    m_window.makeKeyAndVisible();
}

}
