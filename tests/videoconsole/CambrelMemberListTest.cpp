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

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the walk links today.
constexpr size_t linkedProperties = 4565;
constexpr size_t forwarders = 123;

// Declared observable members that the walk leaves alone.
struct Unlinked
{
    const char* pattern;
    const char* why;
};
const Unlinked unlinked[] {
    { R"(model)", "set once when the record is built" },
    { R"(refreshRequest|showRequest|pipLayoutsRequest)", "the device object raises them on the device copy" },
    { R"(showList|audioMixerXml|pipLayoutsText)", "answers the device object reads on the device copy" },
    { R"(scenes\[7\]\..*)", "the console's scene 999 is kept apart" },
    { R"(audioSources\[\d+\]\.(index|txRfid))", "each copy keeps its own source number and transmitter id" },
    { R"(selection)", "the scene builder's panels share it on the session copy; the console never hears of it" },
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
        static const std::regex include(R"(#include\s+"([^"]+)\")");
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
            readFrom(sourceRoot, (*it)[1]);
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

    void readRecords(const std::string& text, const std::string& file)
    {
        static const std::regex head(
            R"((template\s*<\s*int\s+(\w+)\s*>\s*)?\b(enum\s+)?(struct|class)\s+(\w+)\s*(final\s*)?(:\s*public\s+(\w+)\s*(<\s*(\w+)\s*>)?\s*)?\{)");
        for (std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it)
        {
            const auto& m = *it;
            if (m[3].matched)
                continue; // an enumeration
            Record r;
            r.file = file;
            r.templateParameter = m[2];
            r.base = m[8];
            r.baseArgument = m[10];
            r.statements = statementsOfBody(text, (size_t) (m.position(0) + m.length(0)));
            static const std::regex constant(R"(^static\s+constexpr\s+(int|size_t)\s+(\w+)\s*=\s*(\w+)$)");
            for (const auto& s : r.statements)
            {
                std::smatch c;
                if (std::regex_match(s, c, constant))
                    r.constants[c[2]] = c[3];
            }
            records.emplace(m[5], std::move(r));
        }
    }

    // The statements directly inside a body that starts at `from` (just after its brace), with
    // brace-enclosed parts (nested bodies, initializers) left out. A function body ends its
    // statement.
    static std::vector<std::string> statementsOfBody(const std::string& text, size_t from)
    {
        static const std::regex access(R"(\b(public|private|protected)\s*:(?!:))");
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
                auto s = trimmed(std::regex_replace(current, access, " "));
                s = std::regex_replace(s, std::regex(R"(\s+)"), " ");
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
        static const std::regex skipped(R"(^(static|using|enum|friend|template|typedef|struct|class|virtual)\b.*)");
        static const std::regex declaration(R"(^(.*\S)\s+(\w+)$)");
        for (const auto& statement : r->statements)
        {
            if (std::regex_match(statement, skipped))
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
            std::smatch m;
            if (! std::regex_match(declarator, m, declaration))
            {
                ADD_FAILURE() << r->file << ": cannot read \"" << statement << "\"";
                continue;
            }
            expandMember(out, *r, m[1], prefix + std::string(m[2]), arguments, vectorSizes);
        }
    }

    void expandMember(std::vector<Member>& out, const Record& r, const std::string& type, const std::string& name,
                      const std::map<std::string, std::string>& arguments, const std::map<std::string, size_t>& vectorSizes)
    {
        static const std::regex array(R"(^std::array<(.*)>$)");
        static const std::regex vectorOfPointers(R"(^std::vector<std::unique_ptr<(.*)>>$)");
        std::smatch m;
        if (isProperty(type) || isSignal(type))
            out.push_back({ name, isSignal(type) });
        else if (std::regex_match(type, m, array))
        {
            const auto parts = splitTopLevel(m[1]);
            if (parts.size() != 2)
            {
                ADD_FAILURE() << "cannot read the array " << name << " of " << r.file;
                return;
            }
            const size_t n = sizeOf(parts[1], r, arguments);
            for (size_t k = 0; k < n; ++k)
                expandElement(out, r, parts[0], name + "[" + std::to_string(k) + "]", arguments, vectorSizes);
        }
        else if (std::regex_match(type, m, vectorOfPointers))
        {
            if (vectorSizes.count(name) == 0)
            {
                ADD_FAILURE() << "no size given for the vector " << name;
                return;
            }
            for (size_t k = 0; k < vectorSizes.at(name); ++k)
                expandElement(out, r, m[1], name + "[" + std::to_string(k) + "]", arguments, vectorSizes);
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

    // Types that hold no observable member.
    static bool isPlainValue(const std::string& type)
    {
        static const std::regex plain(R"(^((const\s+)?(int|bool|float|double|unsigned|size_t|std::u?int\d+_t)|std::shared_ptr<.*>|juce::\w+)$)");
        return std::regex_match(type, plain);
    }

    std::set<std::string> seenFiles;
    std::multimap<std::string, Record> records;
};

bool isUnlinked(const std::string& name)
{
    for (const auto& u : unlinked)
        if (std::regex_match(name, std::regex(u.pattern)))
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
            matches = matches || std::regex_match(d.name, std::regex(u.pattern));
        EXPECT_TRUE(matches) << "no declared member stays unlinked as " << u.pattern << " (" << u.why << ")";
    }

    EXPECT_EQ(properties, linkedProperties);
    EXPECT_EQ(signals, forwarders);
    EXPECT_EQ(declaredLinkedProperties, linkedProperties);
    EXPECT_EQ(declaredForwarders, forwarders);
}
