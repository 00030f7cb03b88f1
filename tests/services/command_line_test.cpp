/*
 * Checks how command line arguments become Options, and the texts shown for mistakes, help and
 * version. Most tests are tables of argument lists that go through Parse into a fresh Options, so
 * no row can see what an earlier one set. The parser only judges the form of a value; whether a
 * scene or language exists is answered by separate functions, tested at the end. The help text is
 * checked against the parser itself.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Builds the argc and argv that main would get. The program name goes in before the pointers are
// taken, because inserting may move the strings and leave the pointers stale. args is a copy, so
// the caller's row stays as it was.
bool Parse(std::vector<std::string> args, bs::Options& o, std::string& error) {
    args.insert(args.begin(), "brainsprouts");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return bs::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CommandLineConfigUrl, TakesOnlyWebAddresses) {
    // A row with no arguments is fine and leaves the address empty; the option without a value is
    // an error.
    const struct {
        std::vector<std::string> args;
        bool ok;
        std::string url;
    } rows[] = {
        {{"--config-url", "https://brainsprouts.example/apps/"}, true, "https://brainsprouts.example/apps/"},
        {{"--config-url", "http://127.0.0.1:8080/apps/"}, true, "http://127.0.0.1:8080/apps/"},
        {{"--config-url", "file:///etc/"}, false, ""},
        {{"--config-url", "brainsprouts.example"}, false, ""},
        {{"--config-url"}, false, ""},
        {{}, true, ""},
    };
    for (const auto& r : rows) {
        // back() must not be called on an empty vector, hence the name for the row without
        // arguments.
        SCOPED_TRACE(r.args.empty() ? "(none)" : r.args.back());
        bs::Options o;
        std::string error;
        EXPECT_EQ(Parse(r.args, o, error), r.ok) << error;
        EXPECT_EQ(o.configUrl, r.url);
        // An error text is set exactly when parsing fails, so callers can rely on either sign.
        EXPECT_EQ(error.empty(), r.ok);
    }
}

// Every option with a value takes it after '=' as well as in the next argument, the way GNU
// programs read them.
TEST(CommandLineValues, EqualsSignAndNextArgumentMeanTheSame) {
    const struct {
        std::vector<std::string> spaced, joined;
    } rows[] = {
        {{"--lang", "de"}, {"--lang=de"}},
        {{"--size", "800x600"}, {"--size=800x600"}},
        {{"--scene", "Memory"}, {"--scene=Memory"}},
        {{"--script", "a=b.txt"}, {"--script=a=b.txt"}},  // only the first '=' splits
        {{"--seed", "42"}, {"--seed=42"}},
        {{"--frames", "3"}, {"--frames=3"}},
        {{"--data-dir", "/tmp/x"}, {"--data-dir=/tmp/x"}},
        {{"--config-url", "https://a.test/"}, {"--config-url=https://a.test/"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.joined[0]);
        // Both spellings are compared over all these fields, not only the one the row is about, so
        // a value that lands in the wrong place shows too.
        bs::Options a, b;
        std::string error;
        ASSERT_TRUE(Parse(r.spaced, a, error)) << error;
        ASSERT_TRUE(Parse(r.joined, b, error)) << error;
        EXPECT_EQ(a.language, b.language);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.scene, b.scene);
        EXPECT_EQ(a.scriptFile, b.scriptFile);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.dataDir, b.dataDir);
        EXPECT_EQ(a.configUrl, b.configUrl);
    }
    // The rows above only prove that two parses agree, and both could be equally wrong. Here the
    // values themselves are checked, with flags and options mixed in one call.
    bs::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--lang=pt-BR", "--size=800x600", "--script=a=b.txt", "--seed=42", "--kiosk", "-h"}, o, error));
    EXPECT_EQ(o.language, "pt-BR");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.scriptFile, "a=b.txt");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.kiosk);
    EXPECT_TRUE(o.help);
}

// A mistake is one line that names the option or value at fault.
TEST(CommandLineErrors, SayWhatIsWrongInOneLine) {
    // After --lang, "--headless" counts as the next option and not as a value, but after --frames,
    // "-3" is taken as the value and refused as a number. The long rows of nines don't fit in 64
    // bits and must fail instead of wrapping round.
    const struct {
        std::vector<std::string> args;
        std::string mentions;
    } rows[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=red"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"Memory"}, "unexpected argument 'Memory'"},
        {{"--kiosk=yes"}, "option '--kiosk' takes no value"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang="}, "option '--lang' needs a value"},
        {{"--lang", "--headless"}, "option '--lang' needs a value"},
        {{"--size=800"}, "not '800'"},
        {{"--size=800x"}, "not '800x'"},
        {{"--size=32x32"}, "not '32x32'"},
        {{"--size=+800x600"}, "not '+800x600'"},
        {{"--size=99999999999999999999x600"}, "--size wants"},
        {{"--seed=-1"}, "--seed wants a whole number, not '-1'"},
        {{"--seed=99999999999999999999"}, "--seed wants a whole number"},
        {{"--frames", "0"}, "--frames wants a number above 0, not '0'"},
        {{"--frames", "-3"}, "--frames wants a number above 0, not '-3'"},
        {{"--frames=2x"}, "not '2x'"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args[0]);
        bs::Options o;
        std::string error;
        EXPECT_FALSE(Parse(r.args, o, error));
        EXPECT_NE(error.find(r.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The parser's error stays a bare line; the program name, the hint and the line breaks are
    // added only here.
    EXPECT_EQ(bs::CommandLineErrorText("unknown option '--colour'"),
              "brainsprouts: unknown option '--colour'\nTry 'brainsprouts --help'.\n");
}

// --help lists every option the parser accepts, the players' first and the developers' under a
// heading of their own, and points nowhere into the source code.
TEST(CommandLineHelp, GroupsThePlayersOptionsBeforeTheDevelopers) {
    const std::string help = bs::UsageText();
    // Searching with the line breaks around it finds the heading only as a whole line.
    const size_t developers = help.find("\nFor developers and tests:\n");
    ASSERT_NE(developers, std::string::npos) << help;
    for (const char* option : {"--lang=CODE", "--size=WxH", "--fullscreen", "--kiosk", "--data-dir=DIR", "--headless",
                               "--list-languages", "--help", "--version"}) {
        const size_t at = help.find(option);
        // A missing option gives npos, the largest size_t, which fails this check too. In the next
        // loop npos would pass the "greater than" check, so it is tested on its own there.
        EXPECT_LT(at, developers) << option;
    }
    for (const char* option : {"--scene=NAME", "--script=FILE", "--frames=N", "--list-scenes", "--config-url=URL", "--seed=N"}) {
        const size_t at = help.find(option);
        EXPECT_NE(at, std::string::npos) << option;
        EXPECT_GT(at, developers) << option;
    }
    // Every option named in the help is one the parser takes.
    for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
        // The match starts at the line break, so +3 skips it and two spaces. For "\n  --lang=CODE"
        // at 0, the name starts at 3 and the '=' is at 9, which gives six characters: "--lang".
        std::string option = help.substr(at + 3, help.find_first_of(" =\n", at + 3) - at - 3);
        bs::Options o;
        std::string error;
        std::vector<std::string> args{option};
        // An '=' right after the name means that the option needs a value. "1" will do for numbers
        // and for names, which the parser doesn't look up; only --size and --config-url need a
        // special form.
        if (help[at + 3 + option.size()] == '=') args.push_back(option == "--size" ? "800x600" : "1");
        if (option == "--config-url") args.back() = "https://a.test/";
        EXPECT_TRUE(Parse(args, o, error)) << option << ": " << error;
    }
    for (const char* source : {".h", ".cpp", "script runner", "engine/"}) EXPECT_EQ(help.find(source), std::string::npos) << source;
    // A terminal of 80 columns shows every line whole.
    for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
    EXPECT_EQ(bs::VersionText("1.2.3"), "brainsprouts (Brain Sprouts) 1.2.3\n");
}

TEST(CommandLineChecks, UnknownSceneAndLanguageNameWhereToLook) {
    // The flag says whether the scene exists, and an empty text means that there is no error.
    EXPECT_EQ(bs::UnknownSceneError("Memory", true), "");
    EXPECT_EQ(bs::UnknownSceneError("Nope", false), "there is no scene named 'Nope' (--list-scenes lists them)");
    EXPECT_EQ(bs::UnknownLanguageError("xx", {"DE", "EN"}), "the language 'xx' is not available; available: DE EN");
}

}  // namespace
