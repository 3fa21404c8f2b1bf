#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamril::ui {

// A font by name and size, as the screens ask for it ("Helvetica", "Helvetica-Bold").
struct Font {
    std::string name { "Helvetica" };
    float size { 17 };
    friend bool operator==(const Font&, const Font&) = default;

    bool isBold() const { return name.find("Bold") != std::string::npos; }
    static Font systemFont(float size) { return { "Helvetica", size }; }
    static Font boldSystemFont(float size) { return { "Helvetica-Bold", size }; }
};

// Measures text. The Qt backend installs its own; tests keep the fixed default, so that layout
// and view-tree dumps are the same on every machine.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float width(std::string_view text, const Font& font) const = 0;
    virtual float lineHeight(const Font& font) const = 0;
    // Where a caret before the byte `at` stands, from the left edge of the drawn text. This
    // default knows one direction a text, its first strong character's; the Qt backend lays the
    // text out as it draws it.
    virtual float caretOffset(std::string_view text, const Font& font, std::size_t at) const;
    // The character boundary nearest to an x from the left edge of the drawn text.
    std::size_t boundaryAt(std::string_view text, const Font& font, float x) const;

    static const FontMetrics& current();
    static void install(const FontMetrics* metrics); // nullptr restores the fixed metrics

    // The font made smaller, a point at a time and never below minimumSize, until the text fits
    // the width; the font itself when it fits already.
    Font shrunkToFit(std::string_view text, Font font, float width, float minimumSize) const;
};

// Every code point is half the font size wide; a line is 1.2 times the size high.
class FixedFontMetrics final : public FontMetrics {
public:
    float width(std::string_view text, const Font& font) const override;
    float lineHeight(const Font& font) const override { return font.size * 1.2f; }
};

}
