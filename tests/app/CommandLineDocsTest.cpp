// The manual page and the shell completion know every command and option the program takes.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tamril {
namespace {

// A file that cannot be opened gives an empty text and no error, which is why the callers assert
// that the text is not empty.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The commands and long options `tamril --help` lists.
std::set<std::string> words(const std::regex& pattern)
{
    std::set<std::string> found;
    const std::string usage = CommandLine::usage();
    // The iterator refers to the string it walks, so the usage text is kept in a local for the
    // whole loop. Every pattern passed in needs one capture group, since group 1 is what is
    // collected.
    for (std::sregex_iterator it(usage.begin(), usage.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}
// A command is a lower-case word after exactly two blanks at the start of a line; lines indented
// deeper and lines starting with an option do not match.
std::set<std::string> commands() { return words(std::regex(R"(\n  ([a-z]+)[ (])")); }
std::set<std::string> options() { return words(std::regex(R"((--[a-z][a-z-]*))")); }

// Whether `word` stands in `text` on its own, not as part of a longer word or option.
bool mentions(const std::string& text, const std::string& word)
{
    // The hyphen counts as part of a word, so "--data" is not found inside "--data-dir". The cast
    // keeps bytes above 127 from reaching isalnum as negative numbers, which is undefined.
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool before = at == 0 || !isWordChar(text[at - 1]);
        bool after = at + word.size() == text.size() || !isWordChar(text[at + word.size()]);
        if (before && after)
            return true;
    }
    return false;
}

// Keeps the two tests below from passing on nothing: if a pattern no longer matched the help, its
// set would be empty and their loops would check no word.
TEST(CommandLineDocsTest, TheHelpListsTheCommandsAndOptions)
{
    EXPECT_TRUE(commands().contains("today"));
    EXPECT_TRUE(commands().contains("window"));
    EXPECT_TRUE(options().contains("--now"));
    EXPECT_TRUE(options().contains("--resources-dir"));
}

TEST(CommandLineDocsTest, TheManualPageDescribesEveryCommandAndOption)
{
    // Troff writes a hyphen that must stay one as \-.
    std::string page = std::regex_replace(readFile(std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "packaging" / "tamril.1.in"),
        std::regex(R"(\\-)"), "-");
    ASSERT_FALSE(page.empty());
    // A command must open a .B or .BI line of its own, as in ".B today"; a mention in running text
    // does not count.
    for (const auto& command : commands())
        EXPECT_TRUE(std::regex_search(page, std::regex("\n\\.BI? \"?" + command + "[\" \n]")))
            << "packaging/tamril.1.in describes no command " << command;
    for (const auto& option : options())
        EXPECT_TRUE(mentions(page, option)) << "packaging/tamril.1.in describes no option " << option;
    // The heading is looked for unquoted, as in ".SH EXIT STATUS".
    for (const char* section : { "COMMANDS", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS" })
        EXPECT_TRUE(mentions(page, std::string(".SH ") + section)) << section;
}

TEST(CommandLineDocsTest, TheShellCompletionOffersEveryCommandAndOption)
{
    const std::string completion = readFile(std::filesystem::path(TAMRIL_TEST_SOURCE_DIR) / "packaging" / "tamril.bash-completion");
    ASSERT_FALSE(completion.empty());
    for (const auto& command : commands())
        EXPECT_TRUE(mentions(completion, command)) << "packaging/tamril.bash-completion offers no command " << command;
    for (const auto& option : options())
        EXPECT_TRUE(mentions(completion, option)) << "packaging/tamril.bash-completion offers no option " << option;
    // The screen names come from CommandLine::screens() and not from the help text.
    for (const auto& screen : CommandLine::screens())
        EXPECT_TRUE(mentions(completion, screen)) << screen;
}

}
}
