/*
 * Runs the scene graph through the fixture's `scene` and its frame loop, and checks what game code
 * can observe: world transforms, component callbacks, searches by name, tag or class, and objects
 * built from JSON templates. Objects are created through the scene, changed by direct calls, and
 * then read back either at once or after `RunFrames`, because part of the work, such as starting,
 * updating and final destruction, belongs to a frame. The callback tests share one global event
 * log, which they clear before use.
 */
#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

#include "engine/LoopFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectTemplate.h"

namespace {

using enginetest::LoopTest;
// Outlives the components that write to it, so the entry made during destruction can still be read
// afterwards. A test that compares it must clear it first, or it would also see the events of an
// earlier test.
std::vector<std::string> gEvents;

// Turns callbacks into text such as "c.awake", so comparing one list checks which calls came, how
// often and in what order.
struct Lifecycle : engine::Component {
    std::string id = "c";
    void Awake() override { gEvents.push_back(id + ".awake"); }
    void OnEnable() override { gEvents.push_back(id + ".enable"); }
    void Start() override { gEvents.push_back(id + ".start"); }
    void Update() override { gEvents.push_back(id + ".update"); }
    void OnDisable() override { gEvents.push_back(id + ".disable"); }
    void OnDestroy() override { gEvents.push_back(id + ".destroy"); }
};

// The three axes must each agree within 0.0001. Exact comparison would fail on the rounding that
// rotations bring in.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(LoopTest, WorldTransformsFollowTheParentChain) {
    engine::GameObject* parent = scene.CreateObject("parent");
    engine::GameObject* child = scene.CreateObject("child", parent);
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});  // turns +z towards +x
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 1, 1});
    // The local (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and then moved by (10, 0,
    // 0), which gives (12, 2, 0). Another order of these steps gives another point.
    EXPECT_TRUE(Near(child->position(), {12, 2, 0}));
    EXPECT_TRUE(Near(child->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->position()), {0, 0, 0}));

    // Moving the parent moves the child; re-parenting with keepWorld keeps it in place.
    parent->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->position(), {2, 2, 0}));
    child->SetParent(nullptr, true);
    EXPECT_TRUE(Near(child->position(), {2, 2, 0}));
    // With no parent left, the child's own scale has to carry the factor 2 the parent used to
    // supply.
    EXPECT_TRUE(Near(child->localScale(), {2, 2, 2}));

    child->SetLocalEulerAngles({30, 45, 60});
    EXPECT_TRUE(Near(child->localEulerAngles(), {30, 45, 60}));
}

TEST_F(LoopTest, DescendantsAreFoundDepthFirstInChildOrder) {
    engine::GameObject* root = scene.CreateObject("root");
    engine::GameObject* first = scene.CreateObject("first", root);
    // The inner call runs first, so "inner" exists under `first` before "target" is put into it.
    engine::GameObject* deep = scene.CreateObject("target", scene.CreateObject("inner", first));
    engine::GameObject* shallow = scene.CreateObject("target", root);  // nearer, but under a later child
    // `deep` lies three levels down and `shallow` one, so a search level by level would return the
    // wrong object here.
    EXPECT_EQ(root->FindDescendant("target"), deep);
    EXPECT_NE(root->FindDescendant("target"), shallow);
    EXPECT_EQ(root->FindDescendant("root"), nullptr);  // the object itself is not compared
    // A path starts at a child of the object and names one child per level; the object's own name
    // is not part of it.
    EXPECT_EQ(root->Find("first/inner/target"), deep);
    EXPECT_EQ(root->Find("missing"), nullptr);
}

TEST_F(LoopTest, ComponentsLiveThroughAwakeStartUpdateAndDestructionAtFrameEnd) {
    gEvents.clear();
    engine::GameObject* object = scene.CreateObject("object");
    object->AddComponent<Lifecycle>();
    // On an active object both calls happen inside AddComponent, before a frame has run.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.awake", "c.enable"}));
    RunFrames(1);
    // Switching off and on between two frames must still give both callbacks, but no second start.
    object->SetActive(false);
    object->SetActive(true);
    RunFrames(1);
    scene.Destroy(object);
    EXPECT_NE(scene.Find("object"), object);  // gone from searches at once
    RunFrames(1);
    // Start comes once, just ahead of the first update. The frame after Destroy adds no update,
    // only the disable and the destroy.
    const std::vector<std::string> expected{"c.awake", "c.enable", "c.start", "c.update", "c.disable",
                                            "c.enable", "c.update", "c.disable", "c.destroy"};
    EXPECT_EQ(gEvents, expected);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LoopTest, InactiveObjectsWakeWhenFirstActivated) {
    gEvents.clear();
    engine::GameObject* parent = scene.CreateObject("parent");
    parent->SetActive(false);
    // The child is active itself, but its parent is not, so the component must stay asleep through
    // the frames that follow.
    scene.CreateObject("child", parent)->AddComponent<Lifecycle>();
    RunFrames(2);
    EXPECT_TRUE(gEvents.empty());
    parent->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update"}));
}

struct Tuned : engine::Component {
    float speed = 1;
    std::string label;
    // -1 tells "Awake never ran" apart from "Awake ran and saw no children".
    int childrenSeenInAwake = -1;
    // A template without `speed` is refused when it is added, as the first bad case below shows,
    // while `label` is read as optional.
    void Configure(engine::Params& p) override {
        p.Read("speed", speed);
        p.ReadOptional("label", label);
    }
    void Awake() override { childrenSeenInAwake = static_cast<int>(gameObject().children().size()); }
};

TEST_F(LoopTest, TemplatesAreCheckedWhenLoadedAndCopiedWithTheirTuning) {
    // The type and the layer name must be known before Add, which checks templates against both.
    // The registry is global, so the registration is not tied to this test's library.
    engine::ComponentRegistry::Global().Register<Tuned>("Tuned");
    engine::SetLayerName(8, "Item");
    engine::TemplateLibrary library;
    const auto good = nlohmann::json::parse(R"({
        "name": "Coin", "tag": "Coin", "layer": "Item", "position": [0, 1, 2],
        "components": [{"type": "Tuned", "speed": 2.5, "label": "gold"}],
        "children": [{"name": "Sparkle", "active": false}, {"name": "Mesh"}]})");
    // Add answers with an empty string on success and with the error text otherwise.
    ASSERT_EQ(library.Add(good, "coins.json"), "");

    struct Bad { const char* json; const char* message; };
    // Messages lead to the fault by object names joined with "/", then the component and field, as
    // in X/Y.position. They are matched as substrings, so only the first case pins down the file
    // name in front.
    for (const Bad& bad : {
             Bad{R"({"name": "X", "components": [{"type": "Tuned"}]})", "coins.json: X.Tuned.speed is missing"},
             Bad{R"({"name": "X", "components": [{"type": "Tuned", "speed": "fast"}]})", "X.Tuned.speed has the wrong type"},
             Bad{R"({"name": "X", "components": [{"type": "Nope"}]})", "X.Nope is not a known component"},
             Bad{R"({"name": "X", "layer": "NoSuchLayer"})", "X.layer names no layer"},
             Bad{R"({"name": "X", "children": [{"position": [1, 2]}]})", "name is missing"},
             Bad{R"({"name": "X", "children": [{"name": "Y", "position": [1, 2]}]})", "X/Y.position is not three numbers"},
         }) {
        const std::string error = library.Add(nlohmann::json::parse(bad.json), "coins.json");
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }

    engine::GameObject* coin = scene.Instantiate(*library.Find("Coin"));
    auto* tuned = coin->GetComponent<Tuned>();
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->speed, 2.5f);
    EXPECT_EQ(tuned->label, "gold");
    // Sparkle and Mesh both exist before Awake runs, though Sparkle is inactive; a component may
    // therefore look up its children there.
    EXPECT_EQ(tuned->childrenSeenInAwake, 2);
    EXPECT_EQ(coin->layer(), 8);
    EXPECT_TRUE(coin->CompareTag("Coin"));
    EXPECT_FALSE(coin->Find("Sparkle")->activeInHierarchy());
    // Compared by address: the object points at the template held by the library.
    EXPECT_EQ(coin->sourceTemplate(), library.Find("Coin"));
}

} // namespace

namespace {

// The walk here goes early, inner, deep, shallow, late, lateChild. Each step below takes the
// current answer out of the running and expects the next one in that order.
TEST_F(LoopTest, TaggedObjectsAreFoundFirstActiveDepthFirst) {
    engine::GameObject* early = scene.CreateObject("early");
    engine::GameObject* late = scene.CreateObject("late");
    engine::GameObject* lateChild = scene.CreateObject("lateChild", late);
    engine::GameObject* deep = scene.CreateObject("deep", scene.CreateObject("inner", early));
    engine::GameObject* shallow = scene.CreateObject("shallow", early);  // after `inner` among early's children
    // Tagged in an order unlike the walk's, so the answer cannot come from the order of tagging.
    for (engine::GameObject* o : {lateChild, shallow, late, deep}) o->SetTag("MainCamera");

    EXPECT_EQ(scene.FindWithTag("MainCamera"), deep);
    deep->parent()->SetActive(false);  // an inactive ancestor hides it
    EXPECT_EQ(scene.FindWithTag("MainCamera"), shallow);
    // Changing the tag must also remove the object from the answers for its old tag.
    shallow->SetTag("Player");
    EXPECT_EQ(scene.FindWithTag("MainCamera"), late);
    EXPECT_EQ(scene.FindWithTag("Player"), shallow);
    scene.Destroy(late);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);  // late and its child are gone at once
    RunFrames(1);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);
    // The tag was kept while the object was hidden, so waking the ancestor is enough to find it
    // again.
    deep->parent()->SetActive(true);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), deep);
    EXPECT_EQ(scene.FindWithTag("Missing"), nullptr);
    // The default tag is still answered by the walk.
    EXPECT_EQ(scene.FindWithTag("Untagged"), early);
}

// Each change comes after a read that has filled the cache, so a matrix that is not refreshed
// shows up as the previous position.
TEST_F(LoopTest, CachedWorldMatricesFollowEveryAncestor) {
    engine::GameObject* top = scene.CreateObject("top");
    engine::GameObject* middle = scene.CreateObject("middle", top);
    engine::GameObject* leaf = scene.CreateObject("leaf", middle);
    leaf->SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(leaf->position(), {0, 0, 1}));
    top->SetLocalPosition({5, 0, 0});  // two levels up, after the leaf's matrix was cached
    EXPECT_TRUE(Near(leaf->position(), {5, 0, 1}));
    // The leaf's z of 1 becomes 3 under this scale, and the top still adds 5 in x.
    middle->SetLocalScale({1, 1, 3});
    EXPECT_TRUE(Near(leaf->position(), {5, 0, 3}));
    leaf->SetLocalPosition({0, 1, 1});
    EXPECT_TRUE(Near(leaf->position(), {5, 1, 3}));
    // Without the middle's scale the same local (0, 1, 1) gives (5, 1, 1).
    leaf->SetParent(top, false);  // the local transform now counts from another parent
    EXPECT_TRUE(Near(leaf->position(), {5, 1, 1}));
}

// Round and Square share a base, while Unrelated has only Component in common with them, so a
// match must follow real inheritance.
struct Shape : engine::Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Unrelated : engine::Component {};

TEST_F(LoopTest, ComponentsAreFoundByTheirClassOrABaseOfIt) {
    engine::GameObject* a = scene.CreateObject("a");
    engine::GameObject* b = scene.CreateObject("b", a);
    Round* round = a->AddComponent<Round>();
    Square* square = b->AddComponent<Square>();
    // Asked twice: the second answer comes from what the first worked out about each class.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a->GetComponent<Shape>(), round);
        EXPECT_EQ(a->GetComponent<Round>(), round);
        EXPECT_EQ(a->GetComponent<Square>(), nullptr);
        EXPECT_EQ(b->GetComponent<Round>(), nullptr);
        EXPECT_EQ(b->GetComponent<const Square>(), square);
        EXPECT_EQ(a->GetComponent<Unrelated>(), nullptr);
        // The search includes the object itself, ahead of its children.
        EXPECT_EQ(a->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{round, square}));
        // The object's own Square does not match, so the search goes on to the parent.
        EXPECT_EQ(b->GetComponentInParent<Round>(), round);
    }
    // Lookups for these classes have been answered before, and must still notice that the
    // component is gone after the frame.
    b->DestroyComponent(square);
    RunFrames(1);
    EXPECT_EQ(b->GetComponent<Shape>(), nullptr);
}

} // namespace
