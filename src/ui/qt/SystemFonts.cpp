#include "ui/qt/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace tamril::ui::qt {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool hasFamily(FcPattern* pattern, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0)
            return true;
    return false;
}

}

std::optional<std::string> SystemFonts::file(const std::string& family, bool bold)
{
    if (!FcInit())
        return std::nullopt;
    Pattern wanted(FcPatternCreate());
    if (!wanted)
        return std::nullopt;
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
    if (!match || result != FcResultMatch || !hasFamily(match.get(), family))
        return std::nullopt;
    int weight = 0;
    if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch
        || (bold ? weight < FC_WEIGHT_DEMIBOLD : weight > FC_WEIGHT_MEDIUM))
        return std::nullopt;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(path));
}

}
