// The text of the names file ("Tessiv Recording Names.settings"): the user's names of recorder
// recordings by key, their colours, and the keys of the recordings exported, as cereal's JSON
// tables "table", "colours" and "exported". Anyone with the settings folder can leave any text
// there: it is measured before it is parsed (core/JsonText.h), and a text that is not a whole
// names file gives nothing.
#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>

struct RecordingNamesTables
{
    std::map<std::string, std::string> names;
    std::map<std::string, int> colours;
    std::list<std::string> exported;

    bool operator==(const RecordingNamesTables&) const = default;
};

// The tables of a names file's text; nothing when it is not one.
std::optional<RecordingNamesTables> parseRecordingNames(const std::string& text);

// The text of a names file of these tables (a save writes the library's own, uncopied), ending
// in a newline; empty when it cannot be written.
std::string recordingNamesText(const std::map<std::string, std::string>& names, const std::map<std::string, int>& colours,
                               const std::list<std::string>& exported);
