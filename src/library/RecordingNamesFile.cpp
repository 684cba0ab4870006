/*
 * Turns the three tables into JSON text and back, for the library to load and save. Reading is all
 * or nothing: the text is measured, then parsed, and a failure at either step gives no tables
 * rather than some of them. Both directions must use the same three entry names.
 */
#include "library/RecordingNamesFile.h"

#include "core/JsonText.h"

#include <cereal/archives/json.hpp>
#include <cereal/types/list.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>

#include <sstream>

namespace {

// The file nests three deep (the tables, their entries); anything deeper is not a names file.
constexpr int maxNamesFileNesting = 16;

} // namespace

std::optional<RecordingNamesTables> parseRecordingNames(const std::string& text)
{
    // Measured first: the parser would crash on some damaged texts (core/JsonText.h).
    const auto measure = checkJsonText(text);
    if (measure.deepestNesting > maxNamesFileNesting || !measure.numbersFitDoubles)
        return std::nullopt;
    RecordingNamesTables tables;
    try
    {
        std::istringstream in(text);
        cereal::JSONInputArchive archive(in);
        archive(cereal::make_nvp("table", tables.names));
        archive(cereal::make_nvp("colours", tables.colours));
        archive(cereal::make_nvp("exported", tables.exported));
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
    return tables;
}

std::string recordingNamesText(const std::map<std::string, std::string>& names, const std::map<std::string, int>& colours,
                               const std::list<std::string>& exported)
{
    std::ostringstream out;
    try
    {
        // The archive writes the closing brace in its destructor, so it has to end with this block
        // before the newline is added and the text is taken.
        cereal::JSONOutputArchive archive(out);
        archive(cereal::make_nvp("table", names));
        archive(cereal::make_nvp("colours", colours));
        archive(cereal::make_nvp("exported", exported));
    }
    catch (const std::exception&)
    {
        return {};
    }
    out << '\n';
    return out.str();
}
