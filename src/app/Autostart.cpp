/*
 * Reads and writes the desktop entry that starts the agent at login. The switch made by makeCell
 * shows isEnabled, which takes the user's entry if it can be read and the package's otherwise.
 * Flipping it calls setEnabled, which composes a whole new entry with entryText and puts it in
 * place by renaming. No state is kept in memory, so each question reads the files again.
 */
#include "app/Autostart.h"

#include "app/Alerts.h"
#include "store/Paths.h"
#include "ui/views/Switch.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace tamril {

namespace {

std::optional<std::string> readText(const std::filesystem::path& file)
{
    // Nothing means the file could not be opened, which sends isEnabled on to the package's entry;
    // an empty file still counts as present.
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a key in the [Desktop Entry] group; nothing when it is not there.
std::optional<std::string> valueOf(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // A longer key that begins the same way passes this test, so the next character other than
        // a space must be the equals sign: Name[en]= is not taken for Name, while "Hidden = true"
        // gives "true".
        if (!inEntry || !line.starts_with(key))
            continue;
        auto rest = line.substr(key.size());
        const auto equals = rest.find_first_not_of(' ');
        if (equals == std::string::npos || rest[equals] != '=')
            continue;
        rest = rest.substr(equals + 1);
        rest.erase(0, rest.find_first_not_of(' '));
        return rest;
    }
    return std::nullopt;
}

std::filesystem::path program()
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the bare name is left for the desktop session to find on its PATH.
    return error ? std::filesystem::path("tamril") : self;
}

}

std::unique_ptr<ui::TableViewCell> Autostart::makeCell()
{
    auto cell = std::make_unique<ui::TableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->textLabel().setText(switchTitle);
    auto toggle = std::make_unique<ui::Switch>(ui::Rect { 200, 9, 94, 27 });
    toggle->setOn(isEnabled(), false);
    toggle->addTarget([](ui::Control& sender) {
        auto& toggle = static_cast<ui::Switch&>(sender);
        if (auto problem = setEnabled(toggle.isOn())) {
            // The files are asked again rather than the switch simply flipped back, so it shows
            // what is really in force.
            toggle.setOn(isEnabled(), true);
            Alerts::show("اجرا هنگام ورود تغییر نکرد.\n" + *problem);
        }
    }, ui::ControlEvent::ValueChanged);
    cell->add(std::move(toggle));
    return cell;
}

std::filesystem::path Autostart::userEntry()
{
    return Paths::configHome() / "autostart" / entryName;
}

std::optional<std::filesystem::path> Autostart::packageEntry()
{
    std::error_code error;
    for (const auto& folder : Paths::configDirectories())
        if (auto entry = folder / "autostart" / entryName; std::filesystem::is_regular_file(entry, error))
            return entry;
    return std::nullopt;
}

bool Autostart::entryStarts(const std::string& text)
{
    // A missing key counts as not hidden and not turned off, so an entry needs neither to start
    // its program.
    return valueOf(text, "Hidden").value_or("false") != "true"
        && valueOf(text, "X-GNOME-Autostart-enabled").value_or("true") != "false";
}

bool Autostart::isEnabled()
{
    if (auto own = readText(userEntry()))
        return entryStarts(*own);
    auto package = packageEntry();
    auto text = package ? readText(*package) : std::nullopt;
    return text && entryStarts(*text);
}

// Quotes in two layers, Exec's own and then the file's. An argument a$b becomes "a\$b" in the
// first and "a\\$b" in the second; 50% becomes "50%%", since a single percent sign begins a field
// code in Exec. An empty argument becomes a pair of quotes, so it is not lost between the spaces.
std::string Autostart::quoted(const std::string& argument)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    if (!argument.empty() && argument.find_first_of(reserved) == std::string::npos && argument.find('%') == std::string::npos)
        return argument;
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    out += '"';
    // The file's own escapes come on top of Exec's: a backslash is written twice.
    std::string escaped;
    for (char c : out)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

std::string Autostart::entryText(bool hidden, const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::string exec = quoted(program.string());
    for (const auto& argument : arguments)
        exec += " " + quoted(argument);
    // Hidden alone carries the choice: GNOME's key stays true either way, and entryStarts already
    // says no once Hidden is true.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=یادآور تمریل\n"
           "Name[en]=Tamril reminders\n"
           "Comment=یادآوری اذان، سحر و افطار وقتی پنجرهٔ تمریل بسته است\n"
           "Comment[en]=Delivers the reminders of the calls to prayer while the Tamril window is closed\n"
           "TryExec=" + quoted(program.string()) + "\n"
           "Exec=" + exec + "\n"
           "Icon=tamril\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n"
           "Hidden=" + (hidden ? "true" : "false") + "\n";
}

// Turning off writes an entry too, with Hidden=true, instead of deleting the file: without a
// user's entry the package's would decide again and could start the agent.
std::optional<std::string> Autostart::setEnabled(bool enabled)
{
    const auto entry = userEntry();
    // With --at-login the agent leaves quietly when no city is chosen. The data folder is added as
    // an absolute path because the session does not start the agent in this window's working
    // directory.
    std::vector<std::string> arguments { "agent", "--at-login" };
    // The agent of the folder this window keeps its data in.
    if (Paths::dataDirectoryChosen())
        arguments.insert(arguments.end(), { "--data-dir", std::filesystem::absolute(Paths::dataDirectory()).string() });
    const std::string text = entryText(!enabled, program(), arguments);
    std::error_code error;
    std::filesystem::create_directories(entry.parent_path(), error);
    if (error)
        return "could not make " + entry.parent_path().string() + ": " + error.message();
    // Whole or not at all: a half-written entry would start nothing, or something else.
    const auto temporary = entry.parent_path() / ("." + std::string(entryName) + "." + std::to_string(getpid()));
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        // Flushed before the check, so that a full disk shows up here and not unnoticed when the
        // stream closes.
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return "could not write " + entry.string();
        }
    }
    std::filesystem::rename(temporary, entry, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "could not write " + entry.string() + ": " + error.message();
    }
    return std::nullopt;
}

}
