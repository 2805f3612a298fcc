// Model descriptions: the content's models load and have sane sizes, primitives are closed
// and wound outwards (the renderer culls back faces), and bad descriptions stop with one line
// naming the file and the field.
#include "support/TempPath.h"
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/render/MeshLibrary.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

using engine::render::MeshData;
using engine::render::MeshLibrary;
using engine::render::Part;
using engine::render::SafeColoursName;
using engine::render::Shape;

// Sizes are checked as ranges, so a model can be restyled a little without breaking the test,
// while one built at the wrong scale or turned onto another axis falls outside.
TEST(MeshLibrary, ContentModelsLoadWithTheirExpectedSizes) {
    ASSERT_EQ(showcase::LoadContent(), "");
    const MeshLibrary& library = engine::render::Meshes();
    // The smallest and largest extent allowed along x, y and z, both ends included.
    struct Expected {
        const char* name;
        glm::vec3 minSize, maxSize;
    };
    const Expected table[] = {
        {"ground_segment", {24, 0.5f, 29.9f}, {25, 1.5f, 30.1f}},  // three lanes of 5 and pavements, 30 long
        {"hero", {1, 1.9f, 0.4f}, {1.8f, 2.6f, 1.2f}},
        {"chaser", {1.2f, 2.2f, 0.5f}, {2.2f, 3.0f, 1.6f}},
        {"barrier_low", {3.8f, 0.9f, 0.2f}, {4.6f, 1.6f, 1.2f}},    // lane wide, jumpable
        {"barrier_high", {3.8f, 3.0f, 0.2f}, {4.6f, 4.0f, 1.2f}},
        {"train", {3.5f, 4, 19}, {4.2f, 5, 21}},
        {"ramp", {3.5f, 4, 8.5f}, {4.2f, 4.6f, 9.5f}},
        {"coin", {0.9f, 0.9f, 0.1f}, {1.1f, 1.1f, 0.3f}},
        {"key", {0.3f, 0.8f, 0.1f}, {0.8f, 1.4f, 0.4f}},
        {"letter_tile", {0.8f, 0.8f, 0.2f}, {1.1f, 1.1f, 0.4f}},
        {"powerup_box", {0.8f, 0.8f, 0.8f}, {1.1f, 1.1f, 1.1f}},
        {"mystery_box", {0.9f, 0.9f, 0.9f}, {1.2f, 1.5f, 1.2f}},
        {"blob_shadow", {1.5f, 0, 1.5f}, {1.9f, 0.01f, 1.9f}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const int id = library.Find(e.name);
        // Find gives a negative id for an unknown name. The check is fatal because Get needs a
        // real id.
        ASSERT_GE(id, 0);
        const MeshData& mesh = library.Get(id);
        EXPECT_FALSE(mesh.indices.empty());
        // Indices are read in threes, one triangle each, so a remainder would mean a cut-off
        // triangle.
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        const glm::vec3 size = mesh.bounds.size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], e.minSize[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], e.maxSize[axis]) << "axis " << axis;
        }
    }
    // For these only presence is checked, so their sizes may change freely.
    for (const char* name : {"side_fence", "side_wall", "building_tower", "building_block", "building_house"})
        EXPECT_GE(library.Find(name), 0) << name;
    // The shadow has to blend with the ground beneath it; drawn opaque it would hide the ground.
    EXPECT_EQ(library.Get(library.Find("blob_shadow")).blend, engine::render::BlendMode::Alpha);
}

// Every triangle of a closed convex primitive faces away from its centre, and the triangles'
// areas add up to a closed surface (their area vectors cancel).
TEST(Primitives, ConvexShapesAreClosedAndWoundOutwards) {
    // One set of measurements serves all shapes, each reading the fields it needs. The three sides
    // differ, so swapped axes would not go unnoticed as they could with a cube.
    auto part = [](Shape shape) {
        Part p;
        p.shape = shape;
        p.size = {1.2f, 0.8f, 2.0f};
        p.radius = 0.6f;
        p.height = 1.8f;
        p.bevel = 0.15f;
        p.segments = 10;
        return p;
    };
    // With no top radius the cylinder closes in a point, where a top cap or the second triangle of
    // a side quad would have no area.
    Part cone = part(Shape::Cylinder);
    cone.radiusTop = 0.0f;
    Part smoothSphere = part(Shape::Sphere);
    smoothSphere.smooth = true;
    // Rotation, offset and uneven scale together: normals have to follow the stretched surface and
    // still point the same way as the winding.
    Part turned = part(Shape::BevelBox);
    turned.rotation = {30, 45, 10};
    turned.position = {3, 1, -2};
    turned.scale = {1, 2, 0.5f};
    // A negative scale on one axis turns every triangle inside out, so the winding has to be
    // reversed to keep the faces outwards.
    Part mirrored = part(Shape::Wedge);
    mirrored.scale = {-1, 1, 1};
    // Stripes cut the faces into bands, which must still meet without gaps or overlaps.
    Part striped = part(Shape::Box);
    striped.stripes = 5;
    const Part cases[] = {part(Shape::Box), part(Shape::BevelBox), part(Shape::Cylinder), cone, part(Shape::Sphere),
                          smoothSphere, part(Shape::Wedge), part(Shape::Capsule), turned, mirrored, striped};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        MeshData mesh;
        engine::render::AddPart(mesh, cases[c]);
        // Twelve indices are four triangles, the fewest that can enclose a volume. This also keeps
        // an empty mesh from passing the loop below without a single check.
        ASSERT_GE(mesh.indices.size(), 12u);
        // The middle of the bounds serves as an inside point. That works because the shapes are
        // convex; a hollow or bent shape could have it outside its surface.
        const glm::vec3 centre = mesh.bounds.center();
        glm::vec3 total{0};
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                            d = mesh.vertices[mesh.indices[i + 2]].position;
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area.
            const glm::vec3 area = glm::cross(b - a, d - a);
            total += area;
            // The vector from the centre to the triangle's middle must agree with the face
            // direction. The small negative limit leaves room for rounding.
            EXPECT_GT(glm::dot(area, (a + b + d) / 3.0f - centre), -1e-5f) << "triangle " << i / 3 << " faces inwards";
            // A smooth normal leans away from the flat face but must stay on its outer side, so
            // only the sign is tested.
            EXPECT_GT(glm::dot(mesh.vertices[mesh.indices[i]].normal, area), 0) << "normal against the winding";
        }
        // Over a closed surface the vectors cancel. If the 1.2 by 0.8 face of the box were
        // missing, a length of 2 * 0.96 = 1.92 would remain, far above the limit.
        EXPECT_LT(glm::length(total), 1e-3f) << "the surface has a hole";
    }
}

// The test framework builds a new fixture for each test, so each starts with an empty library and
// its own folder.
class BadModels : public ::testing::Test {
protected:
    // Writes the text to one fixed file name, replacing the previous text, and returns the
    // loader's error, which is empty on success.
    std::string LoadText(const std::string& text) {
        const auto file = folder.path() / "bad_model.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the library reads it. A named stream would need closing first.
        std::ofstream(file) << text;
        return library.LoadFile(file);
    }
    testsupport::TempFolder folder{"bad_models"};
    MeshLibrary library;
};

TEST_F(BadModels, StopWithOneLineNamingTheField) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text has one fault, and the expected words give the path to it, with list positions
    // counted from 0. Some entries quote only part of the message, leaving its wording free.
    const Case cases[] = {
        {R"({"name": "a", "parts": [{"shape": "box", "colour": "#ffffff"}]})", "a.parts[0].colour is not a known field"},
        {R"({"name": "a", "parts": [{"shape": "box", "color": "#ffzz00"}]})", "a.parts[0].color is not a colour"},
        {R"({"name": "a", "parts": [{"shape": "box", "color": [1, 0]}]})", "a.parts[0].color is not a colour"},
        {R"({"name": "a", "parts": [{"shape": "blob"}]})", "a.parts[0].shape 'blob' is not a known shape"},
        {R"({"name": "a", "parts": [{"size": [1, 1, 1]}]})", "a.parts[0].shape is missing"},
        {R"({"name": "a", "parts": [{"shape": "cylinder", "segments": 2}]})", "segments is not between 3 and 64"},
        {R"({"name": "a", "parts": [{"shape": "box", "size": [1, 1]}]})", "a.parts[0].size has the wrong type"},
        {R"({"name": "a", "parts": [{"shape": "box", "repeat": {"count": 0, "step": [0, 0, 1]}}]})", "repeat.count"},
        {R"({"name": "a", "parts": []})", "a.parts is missing or empty"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "blend": "add"})", "a.blend is not opaque or alpha"},
        {R"({"parts": [{"shape": "box"}]})", "name is missing"},
        {R"([{"name": "good", "parts": [{"shape": "box"}]}, {"name": "b", "parts": 3}])", "b.parts is missing"},
        {R"({"name": "a", "parts": [)", "is not valid JSON"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "safeColours": {"#ff0000": "blue"}})", "a.safeColours.#ff0000"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "safeColours": []})", "a.safeColours is not a table"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": [1]})", "a.far is not an object"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": {"parts": [{"shape": "box"}]}})", "a.far.beyond is not a depth"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": {"beyond": -1, "parts": [{"shape": "box"}]}})", "a.far.beyond"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": {"beyond": 9}})", "a.far.parts is missing"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": {"beyond": 9, "parts": [{"shape": "box"}], "near": 1}})",
         "a.far.near is not a known field"},
        {R"({"name": "a", "parts": [{"shape": "box"}], "far": {"beyond": 9, "parts": [{"shape": "blob"}]}})",
         "a.far.parts[0].shape 'blob' is not a known shape"},
    };
    // All cases share one library, so anything a failed case left behind would show in the size
    // check, including the valid "good" model that precedes the broken "b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = LoadText(c.text);
        EXPECT_NE(error.find("bad_model.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message is meant to be shown as a single line, so not even a trailing line break is
        // allowed.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(library.size(), 0) << "a failed file leaves nothing behind";
    }
}

TEST_F(BadModels, MirrorAndRepeatCopyParts) {
    // The box stands off the centre line at x = 2, so its mirror image is a separate box and not a
    // copy in the same place.
    ASSERT_EQ(LoadText(R"({"name": "posts", "parts": [{"shape": "box", "size": [0.2, 1, 0.2], "position": [2, 0.5, 0],
                         "mirrorX": true, "repeat": {"count": 4, "step": [0, 0, 3]}}]})"),
              "");
    const MeshData& mesh = library.Get(library.Find("posts"));
    // One box, doubled by the mirror and repeated 4 times, makes 8. The count includes the
    // original, so 4 means three further copies.
    EXPECT_EQ(mesh.indices.size(), 8u * 12u * 3u);  // 8 boxes of 12 triangles
    // The mirrored box is centred at x = -2 and is 0.2 wide, so its outer side lies at -2 - 0.1 =
    // -2.1.
    EXPECT_NEAR(mesh.bounds.min.x, -2.1f, 1e-5f);
    EXPECT_NEAR(mesh.bounds.max.x, 2.1f, 1e-5f);
    // The last copy is moved by 3 steps of 3 to z = 9, and half its depth adds 0.1.
    EXPECT_NEAR(mesh.bounds.max.z, 9.1f, 1e-5f);
}

// A model with safe colours has a second mesh with those colours swapped (whatever the case of
// their hex digits), the one renderers show while the colour-safe setting is on.
TEST_F(BadModels, SafeColoursBuildASecondMeshWithTheColoursSwapped) {
    // The table's key is in upper case and the part's colour in lower case, so comparing the raw
    // texts would find no match. The white stripes have no entry in the table.
    ASSERT_EQ(LoadText(R"({"name": "bar", "safeColours": {"#EC3B2F": "#1f5fd0"},
                         "parts": [{"shape": "box", "color": "#ec3b2f", "stripes": 3, "stripeColor": "#ffffff"}]})"),
              "");
    // The safe mesh is stored in the same library under a name derived from the model's, and is
    // found like any other.
    const int usual = library.Find("bar"), safe = library.Find(SafeColoursName("bar"));
    ASSERT_GE(usual, 0);
    ASSERT_GE(safe, 0);
    // True if at least one vertex has this colour. The tolerance of 0.01 covers rounding, as one
    // step of an 8-bit channel is about 0.004.
    const auto has = [&](int id, glm::vec3 colour) {
        const MeshData& mesh = library.Get(id);
        return std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [&](const auto& v) {
            return glm::length(glm::vec3(v.color) - colour) < 0.01f;
        });
    };
    const glm::vec3 red{0xec / 255.0f, 0x3b / 255.0f, 0x2f / 255.0f}, blue{0x1f / 255.0f, 0x5f / 255.0f, 0xd0 / 255.0f};
    EXPECT_TRUE(has(usual, red));
    // Building the safe mesh must not recolour the usual one, so both are checked for the colour
    // they should lack.
    EXPECT_FALSE(has(usual, blue));
    EXPECT_TRUE(has(safe, blue));
    EXPECT_FALSE(has(safe, red));
    EXPECT_TRUE(has(safe, glm::vec3(1))) << "colours not in the table stay";
}

// A far version is a mesh of its own with the model's distance on the near one, and a model with
// safe colours has a safe far version too.
TEST_F(BadModels, AFarVersionIsAPlainerMeshOfItsOwn) {
    // Only the number of segments sets the two versions apart; the far parts use the same red and
    // so need the same swap.
    ASSERT_EQ(LoadText(R"({"name": "disc", "safeColours": {"#ec3b2f": "#1f5fd0"},
                         "parts": [{"shape": "cylinder", "segments": 24, "color": "#ec3b2f"}],
                         "far": {"beyond": 30, "parts": [{"shape": "cylinder", "segments": 8, "color": "#ec3b2f"}]}})"),
              "");
    // The plain and the safe model go through the same checks, which shows that the far version is
    // built for both.
    for (const std::string name : {std::string("disc"), SafeColoursName("disc")}) {
        SCOPED_TRACE(name);
        const int near = library.Find(name), far = library.Find(engine::render::FarName(name));
        ASSERT_GE(near, 0);
        ASSERT_GE(far, 0);
        EXPECT_EQ(library.Get(near).farBeyond, 30);
        EXPECT_EQ(library.Get(far).farBeyond, 0) << "a far version has no farther one";
        // Going from 24 segments to 8 leaves about a third of the triangles, comfortably under
        // half.
        EXPECT_LT(library.Get(far).indices.size(), library.Get(near).indices.size() / 2);
        // Near and far must match in colour, or the model would change colour at the switching
        // distance. For the safe pair this means the swap reached the far parts too.
        EXPECT_EQ(library.Get(far).vertices[0].color, library.Get(near).vertices[0].color);
    }
    // Far versions do not chain: asking for one of a far version finds nothing, which Find reports
    // as -1.
    EXPECT_EQ(library.Find(engine::render::FarName("disc@far")), -1);
}

} // namespace
