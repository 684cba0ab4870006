// The member list (CambrelInfoMembers.h) against the record as it is declared.
//
// The other link tests walk the record with the member list itself, so a member left out of the
// list goes unnoticed there. This test reads the declarations of the state record and of the
// records it holds from their headers, at test time, and expands them into the names of every
// observable member (properties and signals), as the walk names them. Every declared member must
// be walked, unless it is one of the members that stay unlinked by design (listed below, with
// their reasons); every walked member must be declared; and the totals are fixed.
#include "MemberTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the walk links today.
constexpr size_t linkedProperties = 4565;
constexpr size_t forwarders = 123;

// Declared observable members that the walk leaves alone. A pattern is one or more names
// separated by "|"; in a name, "#" stands for a number and a "*" at the end for any rest.
struct Unlinked
{
    const char* pattern;
    const char* why;
};
const Unlinked unlinked[] {
    { "model", "set once when the record is built" },
    { "refreshRequest|showRequest|pipLayoutsRequest", "the device object raises them on the device copy" },
    { "showList|audioMixerXml|pipLayoutsText", "answers the device object reads on the device copy" },
    { "scenes[7].*", "the console's scene 999 is kept apart" },
    { "audioSources[#].index|audioSources[#].txRfid", "each copy keeps its own source number and transmitter id" },
};

struct Member
{
    std::string name;
    bool isSignal = false;
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string withoutComments(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        if (text.compare(i, 2, "//") == 0)
            i = text.find('\n', i) == std::string::npos ? text.size() : text.find('\n', i);
        else if (text.compare(i, 2, "/*") == 0)
            i = text.find("*/", i) == std::string::npos ? text.size() : text.find("*/", i) + 2;
        else if (text[i] == '"') // string literals: copied whole, so that "//" inside one stays
        {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            out += text.substr(i, end + 1 - i);
            i = end + 1;
        }
        else
            out += text[i++];
    }
    return out;
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    const auto e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e + 1 - b);
}

// The headers are read with plain scanners (a std::regex costs this test's batch seconds to
// compile). Character classes as a regular expression has them: a space is any of " \t\n\v\f\r",
// a word character a letter, a digit or "_".
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isWord(char c)
{
    return std::isalnum((unsigned char) c) != 0 || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A word boundary before text[i].
bool atWordBoundary(const std::string& text, size_t i)
{
    const bool before = i > 0 && isWord(text[i - 1]);
    const bool after = i < text.size() && isWord(text[i]);
    return before != after;
}

bool startsWithAt(const std::string& text, size_t i, const char* word)
{
    return text.compare(i, std::char_traits<char>::length(word), word) == 0;
}

// Each moves `i` past what it reads; they return how many characters that was.
size_t skipSpaces(const std::string& text, size_t& i)
{
    const size_t from = i;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i - from;
}

size_t skipWord(const std::string& text, size_t& i)
{
    const size_t from = i;
    while (i < text.size() && isWord(text[i]))
        ++i;
    return i - from;
}

// True when `i` is at `word`, which is then skipped.
bool consume(const std::string& text, size_t& i, const char* word)
{
    if (! startsWithAt(text, i, word))
        return false;
    i += std::char_traits<char>::length(word);
    return true;
}

bool hasLineBreak(const std::string& s)
{
    return s.find_first_of("\n\r") != std::string::npos;
}

// `s` is `prefix`, then any text on one line (returned in `inner`), then `suffix`.
bool isWrapped(const std::string& s, const char* prefix, const char* suffix, std::string* inner = nullptr)
{
    const size_t p = std::char_traits<char>::length(prefix), q = std::char_traits<char>::length(suffix);
    if (s.size() < p + q || s.compare(0, p, prefix) != 0 || s.compare(s.size() - q, q, suffix) != 0)
        return false;
    const auto middle = s.substr(p, s.size() - p - q);
    if (hasLineBreak(middle))
        return false;
    if (inner != nullptr)
        *inner = middle;
    return true;
}

// A name against an unlinked member's pattern (see `unlinked`).
bool matchesPattern(const std::string& name, const std::string& pattern)
{
    size_t start = 0;
    for (;;)
    {
        const size_t bar = pattern.find('|', start);
        const auto form = pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        size_t i = 0, k = 0;
        bool matched = true;
        for (; k < form.size() && matched; ++k)
        {
            if (form[k] == '*' && k + 1 == form.size())
                i = name.size();
            else if (form[k] == '#')
            {
                const size_t from = i;
                while (i < name.size() && isDigit(name[i]))
                    ++i;
                matched = i > from;
            }
            else
                matched = i < name.size() && name[i++] == form[k];
        }
        if (matched && i == name.size())
            return true;
        if (bar == std::string::npos)
            return false;
        start = bar + 1;
    }
}

// Splits at the commas that are not inside angle brackets.
std::vector<std::string> splitTopLevel(const std::string& s)
{
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : s)
    {
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        if (c == ',' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (auto& p : parts)
        p = trimmed(p);
    return parts;
}

// The declarations of the records in a set of headers, and their expansion into member names.
class Declarations
{
public:
    // Reads `header` and every header it includes from the source tree, except the core's
    // (the property and signal classes themselves).
    void readFrom(const fs::path& sourceRoot, const std::string& header)
    {
        if (! seenFiles.insert(header).second || header.rfind("core/", 0) == 0)
            return;
        const auto text = withoutComments(readFile(sourceRoot / header));
        ASSERT_FALSE(text.empty()) << "cannot read " << header;
        // #include\s+"([^"]+)"
        for (size_t at = text.find("#include"); at != std::string::npos; at = text.find("#include", at + 1))
        {
            size_t i = at + 8;
            if (skipSpaces(text, i) == 0 || i >= text.size() || text[i] != '"')
                continue;
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos || close == i + 1)
                continue;
            readFrom(sourceRoot, text.substr(i + 1, close - i - 1));
            at = close;
        }
        readRecords(text, header);
    }

    // Every observable member of record `name`, named as the walk names it.
    std::vector<Member> expand(const std::string& name, const std::map<std::string, size_t>& vectorSizes)
    {
        std::vector<Member> out;
        expandInto(out, name, "", {}, vectorSizes);
        return out;
    }

private:
    struct Record
    {
        std::string file;
        std::string templateParameter; // "NumMixes" for template <int NumMixes>
        std::string base;               // a record this one derives from
        std::string baseArgument;
        std::vector<std::string> statements;
        std::map<std::string, std::string> constants;
    };

    // The head of a record, up to its brace:
    //   [template <int P>] [enum] struct|class Name [final] [: public Base[<Argument>]] {
    struct Head
    {
        std::string templateParameter, name, base, baseArgument;
        bool isEnumeration = false;
        size_t bodyStart = 0; // just after the brace
    };

    static std::string wordAt(const std::string& text, size_t& i)
    {
        const size_t from = i;
        skipWord(text, i);
        return text.substr(from, i - from);
    }

    // "template <int P>" and the spaces after it, at `i`.
    static bool templateHeadAt(const std::string& text, size_t& i, std::string& parameter)
    {
        size_t k = i;
        if (! consume(text, k, "template"))
            return false;
        skipSpaces(text, k);
        if (! consume(text, k, "<"))
            return false;
        skipSpaces(text, k);
        if (! consume(text, k, "int") || skipSpaces(text, k) == 0)
            return false;
        parameter = wordAt(text, k);
        if (parameter.empty())
            return false;
        skipSpaces(text, k);
        if (! consume(text, k, ">"))
            return false;
        skipSpaces(text, k);
        i = k;
        return true;
    }

    // ": public Base[<Argument>] {" at `i`.
    static bool baseAt(const std::string& text, size_t i, Head& head)
    {
        Head withBase = head;
        if (! consume(text, i, ":"))
            return false;
        skipSpaces(text, i);
        if (! consume(text, i, "public") || skipSpaces(text, i) == 0)
            return false;
        withBase.base = wordAt(text, i);
        if (withBase.base.empty())
            return false;
        skipSpaces(text, i);
        size_t k = i;
        if (consume(text, k, "<"))
        {
            skipSpaces(text, k);
            withBase.baseArgument = wordAt(text, k);
            skipSpaces(text, k);
            if (! withBase.baseArgument.empty() && consume(text, k, ">"))
            {
                skipSpaces(text, k);
                if (restOfHeadAt(text, k, withBase, false, false))
                {
                    head = withBase;
                    return true;
                }
            }
            withBase.baseArgument.clear();
        }
        if (! restOfHeadAt(text, i, withBase, false, false))
            return false;
        head = withBase;
        return true;
    }

    // What follows the name: [final] [: public Base[<Argument>]] {
    static bool restOfHeadAt(const std::string& text, size_t i, Head& head, bool allowFinal, bool allowBase)
    {
        if (allowFinal)
        {
            size_t k = i;
            if (consume(text, k, "final"))
            {
                skipSpaces(text, k);
                if (restOfHeadAt(text, k, head, false, allowBase))
                    return true;
            }
        }
        if (allowBase && baseAt(text, i, head))
            return true;
        if (i < text.size() && text[i] == '{')
        {
            head.bodyStart = i + 1;
            return true;
        }
        return false;
    }

    // [enum] struct|class Name ... {, at `i`.
    static bool recordHeadAt(const std::string& text, size_t i, Head& head)
    {
        if (! atWordBoundary(text, i))
            return false;
        size_t k = i;
        head.isEnumeration = false;
        if (consume(text, k, "enum"))
        {
            if (skipSpaces(text, k) == 0)
                return false;
            head.isEnumeration = true;
        }
        if (! consume(text, k, "struct") && ! consume(text, k, "class"))
            return false;
        if (skipSpaces(text, k) == 0)
            return false;
        head.name = wordAt(text, k);
        if (head.name.empty())
            return false;
        skipSpaces(text, k);
        return restOfHeadAt(text, k, head, true, true);
    }

    // The next record head at or after `from`.
    static bool nextHead(const std::string& text, size_t from, Head& head)
    {
        for (size_t i = from; i < text.size(); ++i)
        {
            head = {};
            size_t k = i;
            if (templateHeadAt(text, k, head.templateParameter) && recordHeadAt(text, k, head))
                return true;
            head = {};
            if (recordHeadAt(text, i, head))
                return true;
        }
        return false;
    }

    // "static constexpr int|size_t Name = Value"
    static bool isConstant(const std::string& s, std::string& name, std::string& value)
    {
        size_t i = 0;
        if (! consume(s, i, "static") || skipSpaces(s, i) == 0 || ! consume(s, i, "constexpr") || skipSpaces(s, i) == 0)
            return false;
        if (! consume(s, i, "int") && ! consume(s, i, "size_t"))
            return false;
        if (skipSpaces(s, i) == 0 || (name = wordAt(s, i)).empty())
            return false;
        skipSpaces(s, i);
        if (! consume(s, i, "="))
            return false;
        skipSpaces(s, i);
        value = wordAt(s, i);
        return ! value.empty() && i == s.size();
    }

    void readRecords(const std::string& text, const std::string& file)
    {
        Head head;
        for (size_t from = 0; nextHead(text, from, head); from = head.bodyStart)
        {
            if (head.isEnumeration)
                continue;
            Record r;
            r.file = file;
            r.templateParameter = head.templateParameter;
            r.base = head.base;
            r.baseArgument = head.baseArgument;
            r.statements = statementsOfBody(text, head.bodyStart);
            for (const auto& s : r.statements)
            {
                std::string name, value;
                if (isConstant(s, name, value))
                    r.constants[name] = value;
            }
            records.emplace(head.name, std::move(r));
        }
    }

    // The text with each "public:", "private:" or "protected:" (not followed by another colon)
    // replaced by a space.
    static std::string withoutAccess(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size();)
        {
            size_t k = i;
            if (atWordBoundary(text, i) && (consume(text, k, "public") || consume(text, k, "private") || consume(text, k, "protected")))
            {
                skipSpaces(text, k);
                if (k < text.size() && text[k] == ':' && (k + 1 >= text.size() || text[k + 1] != ':'))
                {
                    out += ' ';
                    i = k + 1;
                    continue;
                }
            }
            out += text[i++];
        }
        return out;
    }

    // The text with each run of spaces replaced by one space.
    static std::string withSingleSpaces(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size();)
        {
            if (skipSpaces(text, i) > 0)
                out += ' ';
            else
                out += text[i++];
        }
        return out;
    }

    // The statements directly inside a body that starts at `from` (just after its brace), with
    // brace-enclosed parts (nested bodies, initializers) left out. A function body ends its
    // statement.
    static std::vector<std::string> statementsOfBody(const std::string& text, size_t from)
    {
        std::vector<std::string> out;
        std::string current;
        int depth = 0;
        for (size_t i = from; i < text.size(); ++i)
        {
            const char c = text[i];
            if (c == '{')
                ++depth;
            else if (c == '}')
            {
                if (depth == 0)
                    break;
                if (--depth == 0 && current.find('(') != std::string::npos && ! isObservableType(trimmed(current)))
                    current.clear(); // an inline function
            }
            else if (depth == 0 && c == ';')
            {
                const auto s = withSingleSpaces(trimmed(withoutAccess(current)));
                if (! s.empty())
                    out.push_back(s);
                current.clear();
            }
            else if (depth == 0)
                current += c;
        }
        return out;
    }

    static bool isObservableType(const std::string& declaration)
    {
        return isProperty(declaration) || isSignal(declaration);
    }

    static bool isProperty(const std::string& type)
    {
        return type.rfind("Property_Base<", 0) == 0 || type.rfind("NanSafeProperty<", 0) == 0
               || type.rfind("FloatProperty", 0) == 0;
    }

    static bool isSignal(const std::string& type)
    {
        return type.rfind("sigslot::signal_st<", 0) == 0 || type.rfind("sigslot::signal<", 0) == 0;
    }

    const Record* record(const std::string& qualifiedName)
    {
        const auto name = qualifiedName.substr(qualifiedName.rfind(':') == std::string::npos ? 0 : qualifiedName.rfind(':') + 1);
        const auto n = records.count(name);
        if (n > 1)
            ADD_FAILURE() << "more than one record named " << name;
        return n == 1 ? &records.find(name)->second : nullptr;
    }

    // The value of an array size: a number, a constant of the record or of any record read, or
    // the record's template argument.
    size_t sizeOf(const std::string& text, const Record& r, const std::map<std::string, std::string>& arguments)
    {
        std::string v = text;
        for (int hops = 0; hops < 4 && ! v.empty() && ! std::isdigit((unsigned char) v[0]); ++hops)
        {
            if (arguments.count(v) != 0)
                v = arguments.at(v);
            else if (r.constants.count(v) != 0)
                v = r.constants.at(v);
            else
            {
                std::string found;
                for (const auto& [name, other] : records)
                    if (other.constants.count(v) != 0)
                        found = other.constants.at(v);
                v = found;
            }
        }
        if (v.empty() || ! std::isdigit((unsigned char) v[0]))
        {
            ADD_FAILURE() << "cannot find the value of " << text;
            return 0;
        }
        return (size_t) std::stoul(v);
    }

    void expandInto(std::vector<Member>& out, const std::string& recordName, const std::string& prefix,
                    const std::map<std::string, std::string>& arguments, const std::map<std::string, size_t>& vectorSizes)
    {
        const Record* r = record(recordName);
        if (r == nullptr)
        {
            ADD_FAILURE() << "no declaration of " << recordName << " in the headers read";
            return;
        }
        if (! r->base.empty())
        {
            std::map<std::string, std::string> baseArguments;
            if (const Record* base = record(r->base); base != nullptr && ! base->templateParameter.empty())
                baseArguments[base->templateParameter] = r->baseArgument;
            expandInto(out, r->base, prefix, baseArguments, vectorSizes);
        }
        for (const auto& statement : r->statements)
        {
            if (isSkipped(statement))
                continue;
            if (statement.find('(') != std::string::npos && ! isObservableType(statement))
                continue; // a function, constructor or operator
            std::string declarator = statement.substr(0, statement.find(" = ") == std::string::npos ? statement.size()
                                                                                                    : statement.find(" = "));
            if (splitTopLevel(declarator).size() != 1)
            {
                ADD_FAILURE() << r->file << ": cannot read \"" << statement << "\" (one declaration a line, please)";
                continue;
            }
            std::string type, name;
            if (! splitDeclaration(declarator, type, name))
            {
                ADD_FAILURE() << r->file << ": cannot read \"" << statement << "\"";
                continue;
            }
            expandMember(out, *r, type, prefix + name, arguments, vectorSizes);
        }
    }

    void expandMember(std::vector<Member>& out, const Record& r, const std::string& type, const std::string& name,
                      const std::map<std::string, std::string>& arguments, const std::map<std::string, size_t>& vectorSizes)
    {
        std::string inner;
        if (isProperty(type) || isSignal(type))
            out.push_back({ name, isSignal(type) });
        else if (isWrapped(type, "std::array<", ">", &inner))
        {
            const auto parts = splitTopLevel(inner);
            if (parts.size() != 2)
            {
                ADD_FAILURE() << "cannot read the array " << name << " of " << r.file;
                return;
            }
            const size_t n = sizeOf(parts[1], r, arguments);
            for (size_t k = 0; k < n; ++k)
                expandElement(out, r, parts[0], name + "[" + std::to_string(k) + "]", arguments, vectorSizes);
        }
        else if (isWrapped(type, "std::vector<std::unique_ptr<", ">>", &inner))
        {
            if (vectorSizes.count(name) == 0)
            {
                ADD_FAILURE() << "no size given for the vector " << name;
                return;
            }
            for (size_t k = 0; k < vectorSizes.at(name); ++k)
                expandElement(out, r, inner, name + "[" + std::to_string(k) + "]", arguments, vectorSizes);
        }
        else if (record(type) != nullptr)
            expandInto(out, type, name + ".", arguments, vectorSizes);
        else if (! isPlainValue(type))
            ADD_FAILURE() << r.file << ": member " << name << " has a type this test cannot place: " << type;
    }

    // An element of an array: a record, or a value that the walk names "value".
    void expandElement(std::vector<Member>& out, const Record& r, const std::string& type, const std::string& name,
                       const std::map<std::string, std::string>& arguments, const std::map<std::string, size_t>& vectorSizes)
    {
        if (isProperty(type) || isSignal(type))
            out.push_back({ name + ".value", isSignal(type) });
        else
            expandMember(out, r, type, name, arguments, vectorSizes);
    }

    // A statement that declares no member: it starts with one of these words.
    static bool isSkipped(const std::string& statement)
    {
        if (hasLineBreak(statement))
            return false;
        for (const char* word : { "static", "using", "enum", "friend", "template", "typedef", "struct", "class", "virtual" })
        {
            size_t i = 0;
            if (consume(statement, i, word) && atWordBoundary(statement, i))
                return true;
        }
        return false;
    }

    // "Type name": the type is all before the spaces ahead of the last word.
    static bool splitDeclaration(const std::string& declarator, std::string& type, std::string& name)
    {
        size_t nameStart = declarator.size();
        while (nameStart > 0 && isWord(declarator[nameStart - 1]))
            --nameStart;
        size_t typeEnd = nameStart;
        while (typeEnd > 0 && isSpace(declarator[typeEnd - 1]))
            --typeEnd;
        if (nameStart == declarator.size() || typeEnd == nameStart || typeEnd == 0)
            return false;
        type = declarator.substr(0, typeEnd);
        name = declarator.substr(nameStart);
        return ! hasLineBreak(type);
    }

    // Types that hold no observable member: a number (const or not), a shared pointer or a JUCE
    // class.
    static bool isPlainValue(const std::string& type)
    {
        size_t i = 0;
        if (consume(type, i, "const") && skipSpaces(type, i) == 0)
            i = 0;
        const auto number = type.substr(i);
        for (const char* word : { "int", "bool", "float", "double", "unsigned", "size_t" })
            if (number == word)
                return true;
        size_t k = 0;
        if (consume(number, k, "std::"))
        {
            consume(number, k, "u");
            if (consume(number, k, "int"))
            {
                const size_t digits = k;
                while (k < number.size() && isDigit(number[k]))
                    ++k;
                if (k > digits && number.compare(k, std::string::npos, "_t") == 0)
                    return true;
            }
        }
        if (isWrapped(type, "std::shared_ptr<", ">"))
            return true;
        size_t j = 0;
        return consume(type, j, "juce::") && skipWord(type, j) > 0 && j == type.size();
    }

    std::set<std::string> seenFiles;
    std::multimap<std::string, Record> records;
};

bool isUnlinked(const std::string& name)
{
    for (const auto& u : unlinked)
        if (matchesPattern(name, u.pattern))
            return true;
    return false;
}

} // namespace

TEST(CambrelMemberList, WalksEveryDeclaredMemberButTheUnlinkedOnes)
{
    CambrelInfo device, session;
    const auto walked = tessiv::test::collectSharedMembers(device, session);

    // The mask vectors are filled when the record is built; their sizes come from a built record.
    const std::map<std::string, size_t> vectorSizes {
        { "mixerSettings.sceneAudioMasks", device.mixerSettings.sceneAudioMasks.size() },
        { "mixerSettings.mediaAudioMasks", device.mixerSettings.mediaAudioMasks.size() },
        { "mixerSettings.inputAudioMasks", device.mixerSettings.inputAudioMasks.size() },
    };
    Declarations declarations;
    declarations.readFrom(fs::path(TESSIV_TEST_SOURCE_DIR).parent_path() / "src", "videoconsole/model/CambrelInfo.h");
    const auto declared = declarations.expand("CambrelInfo", vectorSizes);
    ASSERT_FALSE(declared.empty());

    std::map<std::string, bool> declaredSignal;
    for (const auto& d : declared)
        EXPECT_TRUE(declaredSignal.emplace(d.name, d.isSignal).second) << "declared twice: " << d.name;

    // Every walked member is declared, as what the walk takes it for, and walked once.
    std::set<std::string> walkedNames;
    size_t properties = 0, signals = 0;
    for (const auto& w : walked)
    {
        const bool isSignal = w.kind != tessiv::test::SharedMember::Kind::property;
        (isSignal ? signals : properties)++;
        EXPECT_TRUE(walkedNames.insert(w.name).second) << "walked twice: " << w.name;
        const auto d = declaredSignal.find(w.name);
        if (d == declaredSignal.end())
            ADD_FAILURE() << "walked but not declared: " << w.name;
        else
            EXPECT_EQ(d->second, isSignal) << w.name << (isSignal ? " is walked as a signal" : " is walked as a property");
        EXPECT_FALSE(isUnlinked(w.name)) << w.name << " is walked but should stay unlinked";
    }

    // Every declared member is walked, or stays unlinked by design.
    size_t declaredLinkedProperties = 0, declaredForwarders = 0;
    for (const auto& d : declared)
    {
        if (isUnlinked(d.name))
            continue;
        (d.isSignal ? declaredForwarders : declaredLinkedProperties)++;
        EXPECT_EQ(walkedNames.count(d.name), 1u) << "declared but left out of the member list: " << d.name;
    }
    for (const auto& u : unlinked)
    {
        bool matches = false;
        for (const auto& d : declared)
            matches = matches || matchesPattern(d.name, u.pattern);
        EXPECT_TRUE(matches) << "no declared member stays unlinked as " << u.pattern << " (" << u.why << ")";
    }

    EXPECT_EQ(properties, linkedProperties);
    EXPECT_EQ(signals, forwarders);
    EXPECT_EQ(declaredLinkedProperties, linkedProperties);
    EXPECT_EQ(declaredForwarders, forwarders);
}
