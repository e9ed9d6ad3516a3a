/*
 * Checks particle effects from the property list text to the quads drawn. The parse cases hand
 * text straight to the parser and need no engine. The others write a file into a temporary folder,
 * start an engine on that folder with a fixed seed, create an emitter from the file and advance
 * the scheduler by a set number of frames. They then count live particles or collect the quads of
 * the scene. Expected counts follow from birth times at multiples of 1/rate, so the rates, lives
 * and durations in the cases belong together.
 */
#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "backends/native/XmlPropertyList.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::ParticleConfig;
using eng::ParticleSystem;

namespace {
// Shared by the parse cases, which pass a reader themselves; the fixture's engine gets its readers
// through its configuration.
const native::XmlPropertyListReader kReader;
}

namespace {

// Entries go in as they are, without escaping, so a case can also pass malformed content such as a
// key with no value.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

std::string real(const std::string& key, double v) {
    // std::to_string writes six decimals, so 0.8 becomes 0.800000 and a value below 0.0000005
    // becomes 0. Cases that need an exponent in the text spell out the tag themselves.
    return "<key>" + key + "</key><real>" + std::to_string(v) + "</real>";
}

// Emits straight, lives long, no randomness unless asked: easy to count.
std::string counting(double rate, int maxParticles, double life, double duration = -1) {
    // The default duration of -1 means emission has no end of its own. The picture is one that
    // SetUp writes, so a plain run has nothing to report.
    return plist(real("emissionRate", rate) + "<key>maxParticles</key><integer>" +
                 std::to_string(maxParticles) + "</integer>" + real("particleLifespan", life) +
                 real("duration", duration) + "<key>textureFileName</key><string>dot.png</string>");
}

// One text and what parsing it must give. `check` looks at the parsed values and is null where
// parsing has to fail.
struct ParseCase {
    const char* name;
    std::string xml;
    bool ok;
    std::function<void(const ParticleConfig&)> check;
};

TEST(ParticlePlistParse, Cases) {
    // There is no emissionRate here, so the rate has to be derived. The last entry is an unknown
    // key with a nested dict as its value: the parser must step over all of it and still succeed.
    const std::string full = plist(
        "<key>maxParticles</key><integer>40</integer>" + real("duration", 2.5) +
        real("particleLifespan", 0.8) + real("particleLifespanVariance", 0.2) + real("speed", 150) +
        real("speedVariance", 10) + real("angle", 45) + real("angleVariance", 5) + real("gravityx", 1) +
        real("gravityy", -300) + real("sourcePositionVariancex", 7) + real("sourcePositionVariancey", 8) +
        real("startColorRed", 0.5) + real("startColorAlpha", 0.75) + real("startColorVarianceGreen", 0.1) +
        real("finishColorBlue", 0.25) + real("finishColorAlpha", 0) + real("finishColorVarianceRed", 0.3) +
        real("startParticleSize", 20) + real("startParticleSizeVariance", 4) + real("finishParticleSize", 6) +
        real("finishParticleSizeVariance", 2) +
        "<key>textureFileName</key><string>star.png</string>"
        "<key>blendFuncSource</key><integer>770</integer>"
        "<key>blendFuncDestination</key><integer>771</integer>"
        "<key>emitterType</key><real>0</real>"
        "<key>someToolSetting</key><dict><key>x</key><true/></dict>");
    const std::vector<ParseCase> cases = {
        {"every key", full, true,
         [](const ParticleConfig& c) {
             EXPECT_EQ(c.maxParticles, 40);
             EXPECT_DOUBLE_EQ(c.duration, 2.5);
             EXPECT_DOUBLE_EQ(c.life, 0.8);
             EXPECT_DOUBLE_EQ(c.lifeVariance, 0.2);
             // Without a rate of its own, a file gets the one that keeps maxParticles alive: 40
             // particles of 0.8 s each make 50 a second.
             EXPECT_DOUBLE_EQ(c.emissionRate, 40 / 0.8);
             EXPECT_FLOAT_EQ(c.speed, 150);
             EXPECT_FLOAT_EQ(c.speedVariance, 10);
             EXPECT_FLOAT_EQ(c.angle, 45);
             EXPECT_FLOAT_EQ(c.angleVariance, 5);
             EXPECT_FLOAT_EQ(c.gravity.x, 1);
             EXPECT_FLOAT_EQ(c.gravity.y, -300);
             EXPECT_FLOAT_EQ(c.sourceVariance.x, 7);
             EXPECT_FLOAT_EQ(c.sourceVariance.y, 8);
             EXPECT_FLOAT_EQ(c.startColor.r, 0.5f);
             EXPECT_FLOAT_EQ(c.startColor.a, 0.75f);
             EXPECT_FLOAT_EQ(c.startColorVariance.g, 0.1f);
             EXPECT_FLOAT_EQ(c.endColor.b, 0.25f);
             EXPECT_FLOAT_EQ(c.endColor.a, 0);
             EXPECT_FLOAT_EQ(c.endColorVariance.r, 0.3f);
             EXPECT_FLOAT_EQ(c.startSize, 20);
             EXPECT_FLOAT_EQ(c.startSizeVariance, 4);
             EXPECT_FLOAT_EQ(c.endSize, 6);
             EXPECT_FLOAT_EQ(c.endSizeVariance, 2);
             EXPECT_EQ(c.texture, "star.png");
             // Destination 771 turns additive blending off; the cases below show that 1, or no key
             // at all, leaves it on.
             EXPECT_FALSE(c.additive);
         }},
        {"missing keys keep defaults", plist("<key>maxParticles</key><integer>30</integer>"), true,
         [](const ParticleConfig& c) {
             ParticleConfig d;
             EXPECT_EQ(c.maxParticles, 30);
             EXPECT_DOUBLE_EQ(c.duration, d.duration);
             // The derived rate mixes the file's count with the default life, so it must be worked
             // out after the defaults are in place.
             EXPECT_DOUBLE_EQ(c.emissionRate, 30 / d.life);
             EXPECT_FLOAT_EQ(c.speed, d.speed);
             EXPECT_FLOAT_EQ(c.endSize, d.endSize);
             EXPECT_TRUE(c.texture.empty());
             EXPECT_TRUE(c.additive);
         }},
        {"additive blending", plist("<key>blendFuncDestination</key><integer>1</integer>"), true,
         [](const ParticleConfig& c) { EXPECT_TRUE(c.additive); }},
        {"explicit rate wins", plist(real("emissionRate", 7) + real("particleLifespan", 0.1)), true,
         [](const ParticleConfig& c) { EXPECT_DOUBLE_EQ(c.emissionRate, 7); }},
        {"number in a string", plist("<key>speed</key><string> 12.5 </string>"), true,
         [](const ParticleConfig& c) { EXPECT_FLOAT_EQ(c.speed, 12.5f); }},
        {"negative count and life clamp",
         plist("<key>maxParticles</key><integer>-5</integer>" + real("particleLifespan", -2)), true,
         [](const ParticleConfig& c) {
             EXPECT_EQ(c.maxParticles, 0);
             EXPECT_DOUBLE_EQ(c.life, 0);
             // With count and life both clamped to 0 the derived rate would be 0 / 0, which is not
             // a number; it has to come out as 0.
             EXPECT_DOUBLE_EQ(c.emissionRate, 0);
         }},
        {"huge count is capped", plist("<key>maxParticles</key><integer>999999999</integer>"), true,
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 2000); }},
        // Each particle is drawn on its own: a size of 3e38 points would fill the screen
        // once per particle.
        {"sizes are bounded",
         plist("<key>startParticleSize</key><real>3e38</real><key>startParticleSizeVariance</key>"
               "<real>1e300</real><key>finishParticleSize</key><real>3e38</real>"
               "<key>finishParticleSizeVariance</key><real>-3e38</real>"),
         true,
         [](const ParticleConfig& c) {
             EXPECT_FLOAT_EQ(c.startSize, 512);
             EXPECT_FLOAT_EQ(c.startSizeVariance, 512);
             EXPECT_FLOAT_EQ(c.endSize, 512);
             // The bound works on both sides of zero and keeps the sign. The 1e300 above fits a
             // double but not a float, and C++ leaves such a conversion undefined, so the bound
             // belongs before the narrowing.
             EXPECT_FLOAT_EQ(c.endSizeVariance, -512);
         }},
        {"a size of 512 is kept",
         plist(real("startParticleSize", 512) + real("finishParticleSize", 511.5) +
               real("startParticleSizeVariance", 0.25)),
         true,
         [](const ParticleConfig& c) {
             EXPECT_FLOAT_EQ(c.startSize, 512);
             EXPECT_FLOAT_EQ(c.endSize, 511.5f);
             EXPECT_FLOAT_EQ(c.startSizeVariance, 0.25f);
         }},
        {"counts, speeds and distances are bounded",
         plist("<key>maxParticles</key><real>1e300</real><key>emissionRate</key><real>1e300</real>"
               "<key>speed</key><real>1e300</real><key>gravityy</key><real>-1e300</real>"
               "<key>sourcePositionVariancex</key><real>3e38</real><key>angle</key><real>1e300</real>"),
         true,
         [](const ParticleConfig& c) {
             // A count may be written as a real, and 1e300 is far outside int, so it too must be
             // bounded before it is converted.
             EXPECT_EQ(c.maxParticles, 2000);
             EXPECT_DOUBLE_EQ(c.emissionRate, 100000);
             EXPECT_FLOAT_EQ(c.speed, 1e6f);
             EXPECT_FLOAT_EQ(c.gravity.y, -1e6f);
             EXPECT_FLOAT_EQ(c.sourceVariance.x, 1e6f);
             EXPECT_FLOAT_EQ(c.angle, 1e6f);
         }},
        {"a finish size below 0 still means the start size", plist(real("finishParticleSize", -1e300)), true,
         [](const ParticleConfig& c) { EXPECT_LT(c.endSize, 0); }},
        {"not XML", "this is <not xml", false, nullptr},
        {"empty text", "", false, nullptr},
        {"no dict", "<plist version=\"1.0\"><array/></plist>", false, nullptr},
        {"wrong root", "<dict><key>speed</key><real>1</real></dict>", false, nullptr},
        {"text where a number goes", plist("<key>speed</key><string>fast</string>"), false, nullptr},
        {"flag where a number goes", plist("<key>angle</key><true/>"), false, nullptr},
        {"number where a name goes", plist("<key>textureFileName</key><real>3</real>"), false, nullptr},
        {"key without value", plist("<key>speed</key>"), false, nullptr},
        {"signed and scientific numbers",
         plist("<key>speed</key><real>+1.5e2</real><key>angle</key><real>-.5</real>"), true,
         [](const ParticleConfig& c) {
             EXPECT_FLOAT_EQ(c.speed, 150);
             EXPECT_FLOAT_EQ(c.angle, -0.5f);
         }},
    };
    // Numbers a careless reader takes: a comma of another locale, two signs, a sign
    // apart from its digits, hexadecimal, trailing words, out of range, not finite.
    for (const char* bad : {"1,5", "++1", "-+1", "- 1", "0x10", "12 px", "1e999", "nan", "inf", "\v1", ""}) {
        // Spaces around a number are allowed, as the " 12.5 " case shows, but the vertical tab in
        // this list is not. 1e999 is well formed and fails because it exceeds the range of a
        // double.
        SCOPED_TRACE(bad);
        ParticleConfig c;
        std::string error;
        EXPECT_FALSE(eng::parseParticlePlist(
            kReader, plist(std::string("<key>speed</key><real>") + bad + "</real>"), c, error));
    }
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ParticleConfig c;
        std::string error;
        EXPECT_EQ(eng::parseParticlePlist(kReader, tc.xml, c, error), tc.ok) << error;
        if (tc.ok && tc.check) tc.check(c);
        if (!tc.ok) {
            // A refusal must come with a reason, not just a false result.
            EXPECT_FALSE(error.empty());
        }
    }
}

// Gives each test its own folder with two small pictures and a running engine and scene. Tests
// that loop over cases call start() again, so that no particles or random state carry over from
// the case before.
class ParticleSystemTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the string must be writable; afterwards it
        // holds the name of the new folder.
        std::string pattern = (fs::temp_directory_path() / "particle-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "fx");
        // 4 x 4 pixels of 4 bytes, all 255: opaque white. The last argument of the writer, 16, is
        // the length of a row in bytes.
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        ASSERT_TRUE(stbi_write_png((dir / "dot.png").c_str(), 4, 4, 4, white.data(), 16));
        ASSERT_TRUE(stbi_write_png((dir / "fx" / "spark.png").c_str(), 4, 4, 4, white.data(), 16));
        start(1);
    }
    void TearDown() override {
        // The scene goes before the engine its nodes were made under, and the folder goes last,
        // once no engine uses it.
        scene.reset();
        engine.reset();
        fs::remove_all(dir);
    }
    // Replaces engine and scene. Pointers from emitter() die with the old scene, so fetch new ones
    // afterwards.
    void start(std::uint32_t seed) {
        scene.reset();
        // Assigning the new engine alone would build it while the old one still lived. Clearing
        // first keeps them apart, which matters because run() finds the engine through a static
        // call.
        engine.reset();
        eng::EngineConfig config;
        native::addNativeReaders(config.services);
        config.designSize = app::kDesignSize;
        config.assetsDir = dir.string();
        config.seed = seed;
        engine = std::make_unique<eng::Engine>(config);
        scene = std::make_unique<eng::Scene>();
        // Emitters wait in a tree that is not running, so without this the counts would stay at 0.
        scene->setRunningTree(true);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before an
    // emitter reads it. A folder in `name` must already exist; SetUp makes `fx`.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    ParticleSystem* emitter(const std::string& name) {
        auto* p = scene->addChild(ParticleSystem::create(name));
        p->setPosition(100, 200);
        return p;
    }
    // Advances the scheduler alone, without the director. Adding 0.5 rounds to the nearest frame
    // count, so a product that lands just under a whole number does not lose a frame.
    static void run(double seconds, int fps = 60) {
        for (int i = 0, n = static_cast<int>(seconds * fps + 0.5); i < n; ++i)
            eng::Engine::get().scheduler().update(1.0 / fps);
    }
    // Draws the scene from an identity transform at full opacity, so positions and alpha in the
    // quads come from the nodes and particles alone.
    std::vector<eng::DrawQuad> quads() const {
        eng::DrawList out;
        scene->visit(out, eng::Affine{}, 1);
        return out.quads;
    }

    fs::path dir;
    std::unique_ptr<eng::Engine> engine;
    // Declared after the engine, so it is also destroyed before it if TearDown has not run.
    std::unique_ptr<eng::Scene> scene;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWithinItsLimit) {
    struct Case {
        double rate;
        int maxParticles;
        double seconds;
        int fps;
        std::size_t expected;
    };
    // The first birth comes one full interval after the start: at 0.5 a second, births fall at 2 s
    // and 4 s, so 3 s give 1. A birth due exactly at the end counts, as the tenth at 1.0 s does.
    // With 100 a second and room for 5, the count stops at 5.
    const Case cases[] = {
        {10, 1000, 1, 60, 10}, {10, 1000, 1, 30, 10}, {10, 1000, 2.5, 240, 25},
        {7, 1000, 1, 60, 7},   {100, 5, 1, 60, 5},    {0.5, 1000, 3, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s max " << c.maxParticles << " " << c.fps << " fps");
        start(1);
        // A life of 100 s outlasts every run here, so live particles equal births.
        write("count.plist", counting(c.rate, c.maxParticles, 100));
        auto* p = emitter("count.plist");
        run(c.seconds, c.fps);
        EXPECT_EQ(p->liveParticles(), c.expected);
        // Being full does not end emission: the emitter with room for 5 stays active too.
        EXPECT_TRUE(p->active());
    }
}

// Births every 0.1 s; an end inside a long frame still cuts the births after it.
TEST_F(ParticleSystemTest, DurationEndsEmission) {
    struct Case {
        double duration;
        int fps;
        std::size_t expected;
    };
    // A birth due at the end itself still happens, so 0.5 s give 5. At 10 fps, 0.58 ends inside
    // the frame that reaches 0.6 and loses the birth at 0.6, while 0.62 keeps it and loses the one
    // at 0.7. A duration of 0 emits nothing, unlike -1.
    const Case cases[] = {{0.5, 60, 5}, {0.58, 10, 5}, {0.62, 10, 6}, {0, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.fps << " fps");
        start(1);
        write("burst.plist", counting(10, 1000, 100, c.duration));
        auto* p = emitter("burst.plist");
        run(2, c.fps);
        EXPECT_FALSE(p->active());
        EXPECT_EQ(p->liveParticles(), c.expected);
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOut) {
    // Births every 0.05 s; a life of 0.52 s keeps every death off a frame boundary.
    write("short.plist", counting(20, 1000, 0.52));
    auto* p = emitter("short.plist");
    run(1);
    p->stop();
    EXPECT_FALSE(p->active());
    // At 1 s those born after 0.48 are alive: 0.50 to 1.00 in steps of 0.05, which makes 11.
    EXPECT_EQ(p->liveParticles(), 11u);
    run(0.25);
    // At 1.25 s the survivors were born after 0.73: 0.75 to 1.00, so 6. Had stop() not held, newer
    // births would add to them.
    EXPECT_EQ(p->liveParticles(), 6u);
    run(0.3);
    // The last one, born at 1.00, dies at 1.52; the clock now stands at 1.55.
    EXPECT_EQ(p->liveParticles(), 0u);
}

TEST_F(ParticleSystemTest, ResetRestartsEmission) {
    write("burst.plist", counting(10, 1000, 100, 0.5));
    auto* p = emitter("burst.plist");
    run(1);
    ASSERT_FALSE(p->active());
    p->reset();
    EXPECT_TRUE(p->active());
    // These particles would live 100 s, so a count of 0 shows that reset() removes them and does
    // not wait for them to age.
    EXPECT_EQ(p->liveParticles(), 0u);
    run(1);
    // The duration starts over as well: again 5 births in 0.5 s, then the emitter ends by itself.
    EXPECT_EQ(p->liveParticles(), 5u);
    EXPECT_FALSE(p->active());
}

TEST_F(ParticleSystemTest, WaitsWhileNotRunning) {
    write("count.plist", counting(10, 1000, 100));
    auto* p = emitter("count.plist");
    scene->setRunningTree(false);
    run(1);
    EXPECT_EQ(p->liveParticles(), 0u);
    scene->setRunningTree(true);
    run(1);
    scene->setRunningTree(false);
    run(1);
    // Time spent waiting is not made up later: the 10 births belong to the one second in which the
    // tree ran. Catching up would give more.
    EXPECT_EQ(p->liveParticles(), 10u);
}

// One particle born at 1.25 s (inside a frame at 30 fps), seen at 2 s, aged 0.75 of its 2 s:
// exact whatever the frame rate.
TEST_F(ParticleSystemTest, MovesFadesAndGrowsInLocalSpace) {
    struct Case {
        float angle;
        float gravityY;
        float endSize;
        int fps;
        float x, y, size;
    };
    // Half of gravity times age squared, at an age of 0.75 s: about -14.06, which brings the
    // upward flight of 75 down to 60.94.
    const float fall = -50 * 0.5f * 0.75f * 0.75f;
    // Angles turn from +x towards +y, so 90 goes up. Size runs from 10 towards 30, and 0.375 of
    // the life gives 17.5; an end size of -1 keeps it at 10.
    const Case cases[] = {
        {0, 0, 30, 60, 75, 0, 17.5f},           {90, 0, 30, 30, 0, 75, 17.5f},
        {180, 0, -1, 30, -75, 0, 10},           {270, 0, 30, 60, 0, -75, 17.5f},
        {90, -50, 30, 30, 0, 75 + fall, 17.5f}, {90, -50, 30, 240, 0, 75 + fall, 17.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " gravity " << c.gravityY << " " << c.fps);
        start(1);
        // At 0.8 a second the first birth falls at 1.25 s, which is frame 37.5 at 30 fps. The
        // particle must be aged by the rest of that frame, or its place would depend on the frame
        // rate.
        write("fx/move.plist",
              plist(real("emissionRate", 0.8) + "<key>maxParticles</key><integer>1</integer>" +
                    real("particleLifespan", 2) + real("speed", 100) + real("angle", c.angle) +
                    real("gravityy", c.gravityY) + real("startParticleSize", 10) +
                    real("finishParticleSize", c.endSize) + real("startColorAlpha", 1) +
                    real("finishColorAlpha", 0) + "<key>textureFileName</key><string>spark.png</string>"));
        auto* p = scene->addChild(ParticleSystem::create("fx/move.plist"));
        p->setPosition(100, 200);
        p->setOpacity(51);
        run(2, c.fps);
        auto q = quads();
        ASSERT_EQ(q.size(), 1u);
        // The file names plain spark.png, and the picture is looked for beside the file, in `fx`.
        EXPECT_EQ(q[0].picture, "fx/spark.png");
        EXPECT_TRUE(engine->assets().problems().empty());
        EXPECT_TRUE(q[0].additive);
        EXPECT_NEAR(q[0].size.width, c.size, 0.01);
        EXPECT_NEAR(q[0].size.height, c.size, 0.01);
        // A quad's local origin is its corner, so the middle is taken: a particle grows around its
        // centre, and the corner shifts with its size.
        eng::Vec2 centre = q[0].transform.apply({c.size / 2, c.size / 2});
        EXPECT_NEAR(centre.x, 100 + c.x, 0.01);
        EXPECT_NEAR(centre.y, 200 + c.y, 0.01);
        // Alpha fades from 1 to 0, leaving 0.625 after 0.375 of the life; the node's opacity of 51
        // out of 255 multiplies it by 0.2.
        EXPECT_NEAR(q[0].color.a, 0.625 * 0.2, 0.001);
    }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    write("spray.plist", plist("<key>maxParticles</key><integer>50</integer>" + real("particleLifespan", 1) +
                               real("particleLifespanVariance", 0.5) + real("angleVariance", 180) +
                               real("speedVariance", 50) + real("sourcePositionVariancex", 20) +
                               real("startParticleSizeVariance", 8) + real("startColorVarianceRed", 0.5)));
    // Restarting the engine with the seed begins its random numbers anew. The values taken cover
    // place, size and colour, all of which have a variance or depend on age here.
    auto snapshot = [&](std::uint32_t seed) {
        start(seed);
        emitter("spray.plist");
        run(1.5);
        std::vector<float> values;
        for (const auto& q : quads())
            for (float v : {q.transform.tx, q.transform.ty, q.size.width, q.color.r, q.color.a})
                values.push_back(v);
        return values;
    };
    auto first = snapshot(7);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    // Compared without tolerance: the same draws and the same steps must give the very same
    // floats.
    EXPECT_EQ(snapshot(7), first);
    EXPECT_NE(snapshot(8), first);
}

// Sizes from a file, with their variances, never draw a particle larger than 512 points,
// and speeds and gravity keep every particle at a finite place.
TEST_F(ParticleSystemTest, HugeValuesDrawBoundedParticles) {
    // In the second file each value is within 512, yet 500 + 400 is not, so bounding the file's
    // values is not enough and the drawn size needs a bound too. In the third, 3e38 plus its
    // variance would overflow a float to infinity.
    const std::string huge[] = {
        plist("<key>startParticleSize</key><real>3e38</real><key>finishParticleSize</key><real>3e38</real>"
              "<key>startParticleSizeVariance</key><real>3e38</real>" +
              real("particleLifespan", 1)),
        plist(real("startParticleSize", 500) + real("startParticleSizeVariance", 400) +
              real("finishParticleSizeVariance", 400) + real("finishParticleSize", 300)),
        plist("<key>speed</key><real>3e38</real><key>gravityx</key><real>3e38</real>"
              "<key>speedVariance</key><real>3e38</real>" +
              real("particleLifespan", 5)),
    };
    for (const std::string& xml : huge) {
        start(3);
        write("huge.plist", xml);
        emitter("huge.plist");
        run(2);
        const auto q = quads();
        ASSERT_FALSE(q.empty());
        for (const auto& d : q) {
            ASSERT_LE(d.size.width, 512);
            ASSERT_LE(d.size.height, 512);
            ASSERT_TRUE(std::isfinite(d.transform.tx) && std::isfinite(d.transform.ty));
        }
    }
}

TEST_F(ParticleSystemTest, BadFilesAreReportedOnceAndEmitNothing) {
    write("broken.plist", "<plist><dict><key>speed</key><string>fast</string></dict></plist>");
    // Both calls build the same text, so the position found in one fits the other; 7 is the length
    // of dot.png.
    write("notex.plist", counting(10, 100, 1).replace(counting(10, 100, 1).find("dot.png"), 7, "gone.png"));
    struct Case {
        const char* file;
        const char* what;
        bool emits;
        const char* problem;
    };
    // A bad particle file leaves an emitter without particles, while a missing picture does not
    // stop emission. In the last case the problem is listed under the picture's name, not the
    // file's.
    const Case cases[] = {
        {"nowhere.plist", "missing particle file", false, "nowhere.plist"},
        {"broken.plist", "broken particle file", false, "broken.plist"},
        {"notex.plist", "missing picture", true, "gone.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The capture spans creation and a second of frames, so a message repeated by the second
        // emitter or by a later frame would be caught.
        testing::internal::CaptureStderr();
        auto* a = emitter(c.file);
        auto* b = emitter(c.file);
        run(1);
        std::string err = testing::internal::GetCapturedStderr();
        std::size_t first = err.find(c.what);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(c.what, first + 1), std::string::npos) << err;
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
        EXPECT_EQ(engine->assets().problems().count(c.problem), 1u);
        EXPECT_EQ(a->file(), c.file);
        EXPECT_EQ(a->liveParticles() > 0, c.emits);
        EXPECT_EQ(b->liveParticles() > 0, c.emits);
        if (!c.emits) {
            // create() still returns an emitter for a file it cannot use, one with room for no
            // particles, so callers need no special case.
            EXPECT_EQ(a->config().maxParticles, 0);
        }
    }
}

} // namespace
