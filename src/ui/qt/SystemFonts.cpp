#include "ui/qt/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tamril::ui::qt {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

}

// Listed rather than matched: a match scores every font on the machine after the configuration's
// substitutions (2 ms a start for the four faces), where listing one family's faces takes a tenth
// of that. The family is compared as fontconfig compares families.
std::optional<std::string> SystemFonts::file(const std::string& family, bool bold)
{
    auto found = face(family, bold);
    if (!found)
        return std::nullopt;
    return std::move(found->file);
}

std::optional<SystemFonts::Face> SystemFonts::face(const std::string& family, bool bold)
{
    if (family.empty() || !FcInit())
        return std::nullopt;
    std::unique_ptr<FcPattern, PatternDeleter> wanted(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_WIDTH, nullptr));
    if (!wanted || !objects)
        return std::nullopt;
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, wanted.get(), objects.get()));
    if (!fonts)
        return std::nullopt;
    // The face nearest the regular or bold weight at the normal width, of the right side of medium.
    const int target = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    struct Listed {
        const char* path;
        int weight;
        int width;
    };
    std::vector<Listed> listed;
    std::optional<std::size_t> best;
    int bestDistance = 0;
    // A face of no single weight (a variable font's) might be of any style.
    bool unweighed = false;
    for (int i = 0; i < fonts->nfont; ++i) {
        int weight = 0;
        int width = FC_WIDTH_NORMAL;
        FcChar8* path = nullptr;
        if (FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch
            || FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) {
            unweighed = true;
            continue;
        }
        FcPatternGetInteger(fonts->fonts[i], FC_WIDTH, 0, &width);
        listed.push_back({ reinterpret_cast<const char*>(path), weight, width });
        if (bold ? weight < FC_WEIGHT_DEMIBOLD : weight > FC_WEIGHT_MEDIUM)
            continue;
        const int distance = std::abs(weight - target) + std::abs(width - FC_WIDTH_NORMAL);
        if (!best || distance < bestDistance) {
            best = listed.size() - 1;
            bestDistance = distance;
        }
    }
    if (!best)
        return std::nullopt;
    const Listed& chosen = listed[*best];
    Face face { chosen.path, !unweighed };
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (i != *best
            && (std::strcmp(listed[i].path, chosen.path) == 0
                || (listed[i].weight == chosen.weight && listed[i].width == chosen.width)))
            face.alone = false;
    return face;
}

}
