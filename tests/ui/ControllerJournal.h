#pragma once

#include "ui/platform/Application.h"
#include "ui/platform/Clock.h"
#include "ui/platform/RunLoop.h"
#include "ui/testing/TestDriver.h"
#include "ui/views/ViewController.h"
#include "ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamril::ui::testing {

// What the controllers of a test were told, in order, as "name.event".
struct Journal {
    std::vector<std::string> events;
    void add(std::string event) { events.push_back(std::move(event)); }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// A controller that writes every call of its lifecycle into the journal.
class Probe : public ViewController {
public:
    Probe(std::string name, Journal& journal, std::string nibName = {})
        : ViewController(std::move(nibName))
        , m_name(std::move(name))
        , m_journal(journal)
    {
    }
    ~Probe() override { m_journal.add(m_name + ".destroyed"); }
    const char* className() const override { return "Probe"; }

    void viewDidLoad() override { m_journal.add(m_name + ".didLoad"); }
    void viewWillAppear(bool) override { m_journal.add(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_journal.add(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_journal.add(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_journal.add(m_name + ".didDisappear"); }

private:
    std::string m_name;
    Journal& m_journal;
};

// Every test starts from a still clock and an empty run loop and application.
inline void resetToolkit()
{
    RunLoop::main().reset();
    Application::shared().reset();
    Clock::setManual(1'700'000'000'000);
}

// A window on a fresh toolkit whose controllers write their calls into the journal; a test acts
// through the driver.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override { resetToolkit(); }
    void TearDown() override { RunLoop::main().reset(); }

    // The window's root, shown, with the calls so far forgotten.
    template<typename T> T& show(std::unique_ptr<T> root)
    {
        T& shown = *root;
        window.setRootViewController(std::move(root));
        window.makeKeyAndVisible();
        journal.take();
        return shown;
    }

    Journal journal;
    Window window;
    TestDriver driver { window };
};

}
