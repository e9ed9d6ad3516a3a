/*
 * Exercises the app's outer edge: commands that end as opened pages or native calls, store links
 * built from settings, scenes built from layers, and the hooks for leaving and coming back.
 * Command tests build an Engine, call privateMessage, which takes no engine, and read the result
 * from the platform's records. The store links it uses are shared by the process, so tests that
 * set them put the defaults back when done. Link tests write store.cfg into a temporary folder or
 * set the environment, load the links and compare the finished pages.
 */
#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/StoreLinks.h"
#include "backends/AppHooks.h"
#include "engine/Audio.h"
#include "engine/AudioDevice.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/NativeBridge.h"
#include "engine/Platform.h"
#include "support/PipeGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Accepts only calls on AdmobManager with no argument and no result, and turns down HideBannerAd.
// One bridge thus gives both outcomes: ShowBannerAd is accepted and must be recorded, HideBannerAd
// is refused and must leave the record empty.
class AdBridge : public eng::NativeBridge {
  public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig) override {
        return cls == "AdmobManager" && sig == "()V" && method != "HideBannerAd";
    }
};

// What one command must lead to. A nullptr means that the matching record must stay empty, not
// that it goes unchecked.
struct PlatformCase {
    const char* command;
    const char* url;    // opened, or nullptr
    const char* native; // called, or nullptr
};

class PrivateMessageTest : public testing::TestWithParam<PlatformCase> {};

TEST_P(PrivateMessageTest, CommandReachesWhatItNames) {
    AdBridge bridge;
    eng::EngineConfig config;
    // The engine is handed the bridge's address, so the bridge is declared first and is destroyed
    // after the engine.
    config.services.bridge = &bridge;
    eng::Engine engine(config);
    app::StoreLinks links;
    links.packageId = "com.example.game";
    // The space and the ampersand must come out as %20 and %26: a raw ampersand would end the id
    // and start another query parameter.
    links.developerId = "Tiny & Co";
    app::setStoreLinks(links);

    const PlatformCase& c = GetParam();
    privateMessage(c.command);

    eng::Platform& p = engine.platform();
    // The command is recorded even when nothing follows from it: "RATEUS" must appear here
    // although it opens no page, since commands are case-sensitive.
    ASSERT_EQ(p.commands(), std::vector<std::string>{c.command});
    EXPECT_EQ(p.urls(), c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(p.nativeCalls(), c.native ? std::vector<std::string>{c.native} : std::vector<std::string>{});
    app::setStoreLinks({});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrivateMessageTest,
    testing::Values(
        PlatformCase{"rateUs", "https://play.google.com/store/apps/details?id=com.example.game", nullptr},
        PlatformCase{"moreGames", "https://play.google.com/store/apps/developer?id=Tiny%20%26%20Co", nullptr},
        PlatformCase{"showSlot1", nullptr, "AdmobManager.ShowInterstitialAd()V"},
        PlatformCase{"showSlotB", nullptr, "AdmobManager.ShowBannerAd()V"},
        // The bridge has no such method: nothing happens.
        PlatformCase{"hideSlotB", nullptr, nullptr}, PlatformCase{"cacheSlot1", nullptr, nullptr},
        PlatformCase{"privacyPolicy", nullptr, nullptr}, PlatformCase{"RATEUS", nullptr, nullptr}));

// The config names no bridge, so the request has to end at the record of commands.
TEST(PrivateMessage, AdRequestWithoutNativeSideDoesNothing) {
    eng::Engine engine(eng::EngineConfig{});
    privateMessage("showSlot1");
    EXPECT_TRUE(engine.platform().nativeCalls().empty());
    EXPECT_EQ(engine.platform().commands().size(), 1u);
}

TEST(StoreLinks, SettingsFileThenEnvironment) {
    auto dir = std::filesystem::temp_directory_path() / ("store-links-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before load() reads it.
    std::ofstream(dir / "store.cfg") << "# store\npackage_id = org.fun.app\n"
                                        "developer_link = https://example.org/dev/{id}/page\n";
    // Each source gives a different part: the file holds the package id and the form of the
    // developer page, the environment the developer id that fills {id} in that form.
    setenv("MAKEOVER_DEVELOPER_ID", "Fun Studio/1", 1);
    app::StoreLinks links = app::StoreLinks::load(dir.string());
    // Cleared as soon as the links are loaded, because the environment belongs to the whole
    // process and would reach the loads of later tests.
    unsetenv("MAKEOVER_DEVELOPER_ID");
    std::filesystem::remove_all(dir);

    EXPECT_EQ(links.appPage(), "https://play.google.com/store/apps/details?id=org.fun.app");
    // Ids are encoded, so an id can never change the rest of the address.
    EXPECT_EQ(links.developerPage(), "https://example.org/dev/Fun%20Studio%2F1/page");
}

struct LinkCase {
    const char* name;
    // A std::string rather than a C string, so that a row can hold a NUL with text after it.
    std::string cfg;  // store.cfg
    const char* page; // the app page, empty when it is refused
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreLinkForms : public testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinkForms, PlainWebAddressesOnly) {
    const LinkCase& c = GetParam();
    auto dir = std::filesystem::temp_directory_path() / ("store-links-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Binary mode writes the row byte for byte, with no newline translation, so control characters
    // reach the loader as given.
    std::ofstream(dir / "store.cfg", std::ios::binary) << c.cfg;
    std::ostringstream log;
    app::StoreLinks links = app::StoreLinks::load(dir.string(), log);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(links.appPage(), c.page);
    const std::string said = log.str();
    // An empty expected page stands for a refusal; a page that is taken must load without a word.
    if (*c.page) {
        EXPECT_EQ(said, "");
    } else {
        // One short line that names the setting and does not repeat the address.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The bound is what catches a message that repeats its input: the id of 60 KiB alone would
        // pass it many times over.
        EXPECT_LT(said.size(), 120u) << said;
        EXPECT_NE(said.find("app_link refused"), std::string::npos) << said;
    }
    // The developer page is untouched by a bad app page.
    EXPECT_EQ(links.developerPage(), "https://play.google.com/store/apps/developer?id=Example%20Games");
}

using namespace std::string_literals;

// Rows that set no package_id get the built-in org.example.makeover. A form without {id} has the
// id appended, while one that names it twice has both filled. The s suffix on the NUL row keeps
// the text after the \0, which a plain literal would lose on conversion. The long id is 61440
// bytes, so its file stays under the 64 KiB limit and it is the link that gets refused, not the
// file.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoreLinkForms,
    testing::Values(LinkCase{"scheme in capitals", "app_link = HTTPS://example.org/app?id={id}\n",
                             "HTTPS://example.org/app?id=org.example.makeover"},
                    LinkCase{"every id replaced",
                             "package_id = a b\napp_link = http://example.org/{id}/x?id={id}\n",
                             "http://example.org/a%20b/x?id=a%20b"},
                    LinkCase{"form without a place for the id", "app_link = https://example.org/app/",
                             "https://example.org/app/org.example.makeover"},
                    LinkCase{"space", "app_link = https://example.org/a b?id={id}\n", ""},
                    LinkCase{"control character", "app_link = https://example.org/\x1b[2J?id={id}\n", ""},
                    LinkCase{"NUL that would cut the address",
                             "app_link = https://good.example/\0.evil.example/{id}\n"s, ""},
                    LinkCase{"not a web address", "app_link = javascript:alert(1)//{id}\n", ""},
                    LinkCase{"option in disguise", "app_link = -https://example.org/{id}\n", ""},
                    LinkCase{"no host", "app_link = https:///{id}\n", ""},
                    LinkCase{"id of 60 KiB", "package_id = " + std::string(60 << 10, 'a') + "\n", ""}));

TEST(StoreLinks, IdOf2MBFromTheEnvironmentIsRefused) {
    // The folder given to load() does not exist, so the id can come only from the environment, and
    // the size limit on the settings file plays no part.
    setenv("MAKEOVER_PACKAGE_ID", std::string(2 << 20, 'a').c_str(), 1);
    std::ostringstream log;
    app::StoreLinks links = app::StoreLinks::load("/nonexistent", log);
    unsetenv("MAKEOVER_PACKAGE_ID");
    EXPECT_EQ(links.appPage(), "");
    EXPECT_NE(log.str().find("app_link refused"), std::string::npos) << log.str();
    EXPECT_LT(log.str().size(), 120u);
}

// store.cfg is a few lines of text: only a plain file of at most 64 KiB is read. Anything
// else (a pipe would block the start, a device may never end) is told in one line, and
// the built-in links serve.
TEST(StoreLinks, OnlyAPlainSettingsFileOfBoundedSizeIsRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("store-cfg-" + std::to_string(getpid()));
    const fs::path cfg = dir / "store.cfg";
    const std::string line = "package_id = org.fun.app\n";
    // The 3 bytes taken off are the "# " in front and the newline behind. With the 25 bytes of the
    // setting line, fill is 65511 bytes and both together are exactly 65536. The setting is
    // written after the fill, so the chosen link appears only if the file was read to its very
    // end.
    const std::string fill = "# " + std::string((64 << 10) - line.size() - 3, '-') + "\n";
    const std::string builtIn = "https://play.google.com/store/apps/details?id=org.example.makeover";
    const std::string chosen = "https://play.google.com/store/apps/details?id=org.fun.app";
    struct Case {
        const char* name;
        // Puts the row's store.cfg in place; it runs in a folder that has just been emptied.
        std::function<void()> make;
        const char* why; // empty: read, and nothing said
    };
    const Case cases[] = {
        {"missing", [] {}, ""},
        {"exactly 64 KiB", [&] { std::ofstream(cfg, std::ios::binary) << fill << line; }, ""},
        {"link to a plain file",
         [&] {
             std::ofstream(dir / "real.cfg", std::ios::binary) << line;
             // The link is followed, so what counts is the kind of file it leads to: a plain file
             // is read, a pipe is refused.
             fs::create_symlink(dir / "real.cfg", cfg);
         },
         ""},
        {"one byte over 64 KiB", [&] { std::ofstream(cfg, std::ios::binary) << fill << line << "\n"; },
         "is larger than 64 KiB"},
        {"named pipe", [&] { ASSERT_EQ(mkfifo(cfg.c_str(), 0600), 0); },
         "is not a plain file (a named pipe)"},
        {"link to a named pipe",
         [&] {
             ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
             fs::create_symlink(dir / "pipe", cfg);
         },
         "is not a plain file (a named pipe)"},
        // A device that never ends (/dev/zero) is refused the same way; it is tried in a
        // child process with its memory bounded (runner_logs_test), not here.
        {"link to /dev/null", [&] { fs::create_symlink("/dev/null", cfg); },
         "is not a plain file (a character device)"},
        {"folder", [&] { fs::create_directories(cfg); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row may have left a file, a link, a pipe or a folder under the same name, and
        // creating a link or a pipe fails where something exists. remove_all removes a link
        // itself, not its target, so /dev/null is left alone.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        std::ostringstream log;
        app::StoreLinks links;
        {
            // Watches both paths where a row may put a pipe. The inner block limits the guard to
            // the load, and fired() is asked while the guard still exists.
            testsupport::PipeGuard guard({cfg.string(), (dir / "pipe").string()});
            links = app::StoreLinks::load(dir.string(), log);
            EXPECT_FALSE(guard.fired()) << "the start waited on a named pipe";
        }
        if (*c.why) {
            // The whole text is compared, so a second line or a different path in the message
            // fails too.
            EXPECT_EQ(log.str(), "makeover: store settings " + cfg.string() + ": " + c.why +
                                     "; using the built-in store links\n");
            EXPECT_EQ(links.appPage(), builtIn);
        } else {
            EXPECT_EQ(log.str(), "");
            // Two kinds of row are silent: with no file the built-in link serves, otherwise the
            // file's own. The name is made a std::string so that the text is compared, not two
            // pointers.
            EXPECT_EQ(links.appPage(), std::string(c.name) == "missing" ? builtIn : chosen);
        }
    }
    fs::remove_all(dir);
}

// The bytes at the edges of the printable range, in an id and raw in a link form: in
// an id each is encoded unless it is unreserved (only '~' of these); raw, a space and
// DEL are refused, '!' and '~' taken.
TEST(StoreLinks, EdgeBytesOfThePrintableRange) {
    struct EdgeByte {
        char byte;
        const char* inId; // how the byte appears in a page built from an id
        bool takenRaw;    // a link form holding the byte itself is opened
    };
    const EdgeByte cases[] = {
        {'\x20', "%20", false}, {'\x21', "%21", true}, {'\x7e', "~", true}, {'\x7f', "%7F", false}};
    for (const EdgeByte& c : cases) {
        // Converted to int because a char would be written as the character itself, and DEL cannot
        // be seen in a failure message.
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        const std::string id = std::string("a") + c.byte + "z";
        app::StoreLinks links;
        links.packageId = id;
        links.developerId = id;
        // The link forms are still the defaults here, so the byte comes in through the id alone:
        // 0x20 gives a%20z, while 0x7e stays as a~z.
        EXPECT_EQ(links.appPage(),
                  "https://play.google.com/store/apps/details?id=a" + std::string(c.inId) + "z");
        EXPECT_EQ(links.developerPage(),
                  "https://play.google.com/store/apps/developer?id=a" + std::string(c.inId) + "z");

        // The ids are now plain, so the byte inside the form alone decides. It sits in the path of
        // one form and in the query of the other, and both places must follow the same rule.
        links.packageId = links.developerId = "x";
        links.appLinkForm = "https://example.org/" + id + "/{id}";
        links.developerLinkForm = "https://example.org/?q=" + id + "&id={id}";
        EXPECT_EQ(links.appPage(), c.takenRaw ? "https://example.org/" + id + "/x" : "");
        EXPECT_EQ(links.developerPage(), c.takenRaw ? "https://example.org/?q=" + id + "&id=x" : "");
    }
}

TEST(PrivateMessage, RefusedLinkOpensNothing) {
    eng::Engine engine(eng::EngineConfig{});
    app::StoreLinks links;
    // One form holds a space and the other a newline, so both commands meet a refused link: each
    // is still recorded, but no address reaches the platform.
    links.appLinkForm = "https://example.org/a b/{id}";
    links.developerLinkForm = "https://example.org/\n{id}";
    app::setStoreLinks(links);
    privateMessage("rateUs");
    privateMessage("moreGames");
    app::setStoreLinks({});
    EXPECT_EQ(engine.platform().commands(), (std::vector<std::string>{"rateUs", "moreGames"}));
    EXPECT_TRUE(engine.platform().urls().empty());
}

class FailingLayer : public eng::Layer {
  public:
    // A false from init() is what makes the build fail. createScene still returns a scene the
    // caller can use, only without the layer.
    bool init() override { return false; }
};
class PlainLayer : public eng::Layer {};

TEST(SceneFactory, FailedBuildLeavesAnEmptySceneAndNamesTheClass) {
    eng::Engine engine(eng::EngineConfig{});
    auto empty = app::createScene<FailingLayer>();
    EXPECT_TRUE(empty->children().empty());
    auto scene = app::createScene<PlainLayer>();
    // Must stop the test when it fails, since the next line takes the first child without a check.
    ASSERT_EQ(scene->children().size(), 1u);
    // PlainLayer sets no name of its own, so the name has to come from building it, and without
    // the namespace around the class.
    EXPECT_EQ(static_cast<eng::Layer*>(scene->children()[0].get())->className(), "PlainLayer");
}

} // namespace

// What the window, the page and the scenario runner all call when the app leaves and
// comes back: the frame loop stops and starts, and sound follows Audio's away policy.
class CountingSound : public eng::AudioDevice {
  public:
    // Reports success, so the music counts as started. Only pauses and resumes are noted, which
    // leaves the list empty when the policy is to play on.
    bool play(int, const std::string&, bool, float, std::string&) override { return true; }
    void stop(int) override {}
    void pauseAll() override { calls.push_back("pause"); }
    void resumeAll() override { calls.push_back("resume"); }
    std::vector<std::string> calls;
};

// The window and the runner keep the music playing while away (the game's rule); the
// browser page asks for its sound to pause while hidden.
TEST(AppHooks, SoundFollowsThePlatformsAwayPolicyAndTheFrameLoopStops) {
    for (bool pauses : {false, true}) {
        SCOPED_TRACE(pauses ? "the page: pauses" : "the window: plays on");
        // Declared ahead of the engine that is given its address, so it is destroyed after it.
        CountingSound sound;
        eng::EngineConfig config;
        config.assetsDir = MAKEOVER_ASSETS_DIR;
        config.services.sound = &sound;
        config.pauseSoundWhenAway = pauses;
        // The hooks come before the engine because its config needs their design size; launch()
        // can run only once the engine exists.
        AppHooks hooks = gameHooks(MAKEOVER_ASSETS_DIR);
        config.designSize = hooks.designSize;
        eng::Engine engine(config);
        hooks.launch();
        engine.audio().play("m_bg.mp3", true);
        // Taken after the music has started, so the comparison at the end shows that leaving and
        // coming back add nothing to the log, whichever policy is set.
        const std::size_t logged = engine.audio().log().size();
        hooks.background();
        EXPECT_FALSE(engine.director().animating());
        // Audio counts as away under both policies; the policy decides only whether the device is
        // told to pause.
        EXPECT_TRUE(engine.audio().away());
        hooks.foreground();
        EXPECT_TRUE(engine.director().animating());
        EXPECT_FALSE(engine.audio().away());
        const std::vector<std::string> expected =
            pauses ? std::vector<std::string>{"pause", "resume"} : std::vector<std::string>{};
        EXPECT_EQ(sound.calls, expected);
        EXPECT_EQ(engine.audio().log().size(), logged);
        // Called while the engine still exists: the engine is declared after the hooks and goes
        // first at the end of the loop body.
        hooks.release();
    }
}
