/*
 * Drives a PhysicsWorld through small hand-built scenes and checks the contact events, ray casts,
 * overlaps, bounds and motion that come out. A test adds bodies, hangs parts on them, steps the
 * world by kStep and reads Events() after the step; EventLog gathers those lists where a whole run
 * matters. Contacts go through enter, stay and exit, and much of the code pins down which phase
 * follows which change. Queries are asked straight after a change, without a step in between.
 * Expected numbers follow from the scene's sizes, so moving or resizing a shape means working them
 * out again.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::physics {
namespace {

// 50 steps to the second, so a loop of 150 steps covers 3 seconds.
constexpr float kStep = 0.02f;

// Every event of a run, step by step, with a count per (pair, phase).
struct EventLog {
    struct Entry {
        int step;
        ContactEvent event;
    };
    // In the order they were recorded, so the first match found by a scan from the front is also
    // the earliest.
    std::vector<Entry> entries;

    void Record(int step, const std::vector<ContactEvent>& events) {
        for (const ContactEvent& e : events) entries.push_back({step, e});
    }
    // Takes the two ids in either order, so a test need not know which part the world reports as
    // a.
    static bool Involves(const ContactEvent& e, PartId x, PartId y) {
        return (e.a.id == x && e.b.id == y) || (e.a.id == y && e.b.id == x);
    }
    int Count(PartId x, PartId y, ContactPhase phase) const {
        int n = 0;
        // The condition is a bool that adds 0 or 1 to the count.
        for (const Entry& entry : entries) n += Involves(entry.event, x, y) && entry.event.phase == phase;
        return n;
    }
    int FirstStep(PartId x, PartId y, ContactPhase phase) const {
        for (const Entry& entry : entries) {
            if (Involves(entry.event, x, y) && entry.event.phase == phase) return entry.step;
        }
        // -1 sorts before any real step, so a missing enter would still pass an "earlier than"
        // check. The slide test therefore checks the counts as well.
        return -1;
    }
    // The pointer leads into entries, and a later Record may move that storage. Call this once the
    // run is over.
    const ContactEvent* First(ContactPhase phase) const {
        for (const Entry& entry : entries) {
            if (entry.event.phase == phase) return &entry.event;
        }
        return nullptr;
    }
};

// A track segment in miniature: one kinematic body with three parts in a row along z.
struct Segment {
    BodyId body;
    std::vector<PartId> parts;
};

Segment AddSegment(PhysicsWorld& world, float z, bool triggers) {
    Segment segment{world.AddBody({.kind = BodyKind::kinematic, .position = {0, 0, z}}), {}};
    // Centres lie at z, z + 2 and z + 4 and each box reaches 0.5 either way, which leaves a gap of
    // 1 between neighbours. Part 0 has the lowest z, so it leads when the segment moves towards
    // -z.
    for (int i = 0; i < 3; ++i) {
        segment.parts.push_back(world.AddPart(segment.body, {.shape = Shape::Box({0.5f, 0.5f, 0.5f}),
                                                             .position = {0, 0, 2.0f * i},
                                                             .trigger = triggers}));
    }
    return segment;
}

// Slides the segment along -z at 15 units/s until it is well past the origin.
EventLog SlidePastOrigin(PhysicsWorld& world, const Segment& segment, float startZ) {
    EventLog log;
    float z = startZ;
    // From 8 the loop runs until z is -14 or less. At 0.3 a step that takes 74 steps, and the rear
    // part, 4 behind, ends near -10, so all three parts have had time to leave the origin.
    for (int step = 0; z > -startZ - 6; ++step) {
        z -= 15 * kStep;
        // The body is placed before the step and the events are read after it, so the log's step
        // number belongs to the position just set.
        world.SetPosition(segment.body, {0, 0, z});
        world.Step(kStep);
        log.Record(step, world.Events());
    }
    return log;
}

struct SlideCase {
    std::string name;
    BodyKind otherKind;
    bool slidingPartsAreTriggers;  // the segment's pickups pass a solid hero, or its solids pass a trigger
    // GoogleTest calls this to print the parameter in its messages, so a failing case shows its
    // name instead of raw bytes.
    friend void PrintTo(const SlideCase& c, std::ostream* out) { *out << c.name; }
};

class SlidePast : public testing::TestWithParam<SlideCase> {};

TEST_P(SlidePast, EachPartEntersOnceAndExitsOnce) {
    PhysicsWorld world;
    const SlideCase& c = GetParam();
    const BodyId other = world.AddBody({.kind = c.otherKind});
    // The flag is the opposite of the segment's, so exactly one side of each pair is a trigger in
    // all the cases.
    const PartId probe = world.AddPart(other, {.shape = Shape::Capsule(0.4f, 1.6f), .trigger = !c.slidingPartsAreTriggers});
    const Segment segment = AddSegment(world, 8, c.slidingPartsAreTriggers);

    const EventLog log = SlidePastOrigin(world, segment, 8);

    for (PartId part : segment.parts) {
        SCOPED_TRACE(part.index);
        EXPECT_EQ(log.Count(part, probe, ContactPhase::enter), 1);
        EXPECT_EQ(log.Count(part, probe, ContactPhase::exit), 1);
        // The box reaches 0.5 along z and the capsule 0.4, so they overlap while their centres are
        // within 0.9. That stretch of 1.8 takes about 6 steps at 0.3, enough for several stays.
        // Parts are 2 apart, so the probe meets them one at a time.
        EXPECT_GT(log.Count(part, probe, ContactPhase::stay), 0);
        EXPECT_LT(log.FirstStep(part, probe, ContactPhase::enter), log.FirstStep(part, probe, ContactPhase::exit));
    }
    // The front part meets the probe first.
    EXPECT_LT(log.FirstStep(segment.parts[0], probe, ContactPhase::enter),
              log.FirstStep(segment.parts[2], probe, ContactPhase::enter));
    // Holds for the log as a whole: a trigger contact carries no contact points, and the part with
    // the smaller id is reported as a.
    for (const EventLog::Entry& entry : log.entries) {
        EXPECT_TRUE(entry.event.trigger);
        EXPECT_EQ(entry.event.pointCount, 0);
        EXPECT_LT(entry.event.a.id, entry.event.b.id);
    }
}

// The cases cover kinematic parts against a fixed and a kinematic partner, with neither body
// dynamic. The lambda turns the case name into the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Physics, SlidePast,
                         testing::Values(SlideCase{"PastStaticTrigger", BodyKind::fixed, false},
                                         SlideCase{"PastKinematicTrigger", BodyKind::kinematic, false},
                                         SlideCase{"PickupsPastKinematicHero", BodyKind::kinematic, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Physics, LayerMatrixFiltersEachPartOfACompound) {
    PhysicsWorld world;
    constexpr int kTerrain = 3;
    constexpr int kCoin = 4;
    constexpr int kHero = 5;
    // Set with the coin layer first and asked below with the hero layer first: the matrix has to
    // be symmetric.
    world.SetLayersCollide(kCoin, kHero, false);
    const BodyId hero = world.AddBody({.kind = BodyKind::kinematic});
    const PartId heroPart = world.AddPart(hero, {.shape = Shape::Sphere(0.5f), .layer = kHero, .trigger = true});
    Segment segment = AddSegment(world, 8, false);
    // The parts share one body but get different layers after they were added. The middle one must
    // slip through while its neighbours report contacts, so filtering goes by part and not by
    // body.
    world.SetPartLayer(segment.parts[0], kTerrain);
    world.SetPartLayer(segment.parts[1], kCoin);
    world.SetPartLayer(segment.parts[2], kTerrain);

    const EventLog log = SlidePastOrigin(world, segment, 8);

    EXPECT_EQ(log.Count(segment.parts[0], heroPart, ContactPhase::enter), 1);
    EXPECT_EQ(log.Count(segment.parts[1], heroPart, ContactPhase::enter), 0);
    EXPECT_EQ(log.Count(segment.parts[2], heroPart, ContactPhase::enter), 1);
    EXPECT_FALSE(world.LayersCollide(kHero, kCoin));
    EXPECT_TRUE(world.LayersCollide(kHero, kTerrain));
}

// A kinematic box resting inside a static trigger, touching from the first step.
struct TouchingPair : testing::Test {
    PhysicsWorld world;
    // Members initialise in the order they are declared: the world first, then each body before
    // the part that needs its id. Only the address of boxUser is taken here, so it does not matter
    // that the int itself is initialised further down.
    BodyId box = world.AddBody({.kind = BodyKind::kinematic, .user = &boxUser});
    PartId boxPart = world.AddPart(box, {.shape = Shape::Box({0.5f, 0.5f, 0.5f}), .user = &partUser});
    BodyId zone = world.AddBody({.kind = BodyKind::fixed, .position = {0, 0, 0.5f}});
    // The sphere spans z from -0.5 to 1.5 and the box from -0.5 to 0.5, so they overlap deeply
    // without any movement.
    PartId zonePart = world.AddPart(zone, {.shape = Shape::Sphere(1), .trigger = true});
    int boxUser = 0;
    int partUser = 0;

    // Steps once and returns just the phases of that step. With a single pair in the scene the
    // result has one entry while the contact lives or ends, and is empty otherwise.
    std::vector<ContactPhase> StepPhases() {
        world.Step(kStep);
        std::vector<ContactPhase> phases;
        for (const ContactEvent& e : world.Events()) phases.push_back(e.phase);
        return phases;
    }
};

using Phases = std::vector<ContactPhase>;

TEST_F(TouchingPair, DisablingAPartEndsItsContacts) {
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::enter});
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::stay});
    // The exit shows up in the next step's events, once, and the step after that is silent.
    // Enabling the part again starts a new contact with its own enter, although nothing has moved.
    world.SetPartEnabled(boxPart, false);
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::exit});
    EXPECT_EQ(StepPhases(), Phases{});
    world.SetPartEnabled(boxPart, true);
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::enter});
}

TEST_F(TouchingPair, ReshapingAPartKeepsItsContactGoing) {
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::enter});
    // None of these three changes separates the pair: the box grows and shifts by 0.1 and changes
    // to a layer that still collides. The contact has to survive them as a stay, without an exit
    // and a second enter. The quaternion is written w first, so {1, 0, 0, 0} is no rotation.
    world.SetPartShape(boxPart, Shape::Box({0.6f, 0.5f, 0.5f}));
    world.SetPartLocalPose(boxPart, {0.1f, 0, 0}, {1, 0, 0, 0});
    world.SetPartLayer(boxPart, 6);
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::stay});
    // Now both parts are triggers, and the pair is still reported.
    world.SetPartTrigger(boxPart, true);
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::stay});
    world.SetPartShape(boxPart, Shape::Sphere(0.1f));
    world.SetPartLocalPose(boxPart, {0, 0, -2}, {1, 0, 0, 0});  // clear of the zone
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::exit});
}

TEST_F(TouchingPair, RemovingABodyEndsItsContactsWithItsLastUserPointers) {
    EXPECT_EQ(StepPhases(), Phases{ContactPhase::enter});
    world.RemoveBody(box);
    // ASSERT instead of EXPECT, because the next line takes the front of the list and needs one to
    // be there.
    ASSERT_EQ(StepPhases(), Phases{ContactPhase::exit});
    const ContactEvent& exit = world.Events().front();
    // Picks the removed part from whichever side it is on. Both references are used up before
    // StepPhases runs again below and the world has a new, empty list of events.
    const PartRef& gone = exit.a.id == boxPart ? exit.a : exit.b;
    EXPECT_EQ(gone.id, boxPart);
    EXPECT_EQ(gone.bodyUser, &boxUser);
    EXPECT_EQ(gone.partUser, &partUser);
    EXPECT_FALSE(world.Exists(box));
    EXPECT_EQ(StepPhases(), Phases{});
}

TEST_F(TouchingPair, AStaleHandleNeverReachesALaterBody) {
    world.RemoveBody(box);
    const BodyId later = world.AddBody({.kind = BodyKind::kinematic, .position = {5, 0, 0}});
    // The new body takes over the freed slot, which is what makes the test meaningful: slot
    // numbers are equal here, so an id has to differ in something else for the old handle to be
    // told apart.
    EXPECT_EQ(later.slot, box.slot);
    // Setters given a stale id do nothing; the new body has to stay at (5, 0, 0).
    world.SetPosition(box, {9, 9, 9});
    world.SetPartEnabled(boxPart, false);
    EXPECT_EQ(world.Position(later), glm::vec3(5, 0, 0));
    EXPECT_FALSE(world.Exists(boxPart));
    EXPECT_EQ(world.Part(boxPart), nullptr);
}

// One static body holding a floor, a raised block and a coin, on three layers.
struct Course : testing::Test {
    static constexpr int kTerrain = 1;
    static constexpr int kBarrier = 2;
    static constexpr int kCoin = 3;
    PhysicsWorld world;
    // Part positions are relative to the body, so 10 is added to x. The block's centre is at (12,
    // 1, 0) with its top at 1.5, the coin's at (12, 3, 0) with its top at 3.25, and the floor
    // spans x from 5 to 15 with its top at 0.
    BodyId body = world.AddBody({.kind = BodyKind::fixed, .position = {10, 0, 0}});
    PartId floor = world.AddPart(body, {.shape = Shape::Box({5, 0.5f, 5}), .position = {0, -0.5f, 0}, .layer = kTerrain});
    PartId block = world.AddPart(body, {.shape = Shape::Box({0.5f, 0.5f, 0.5f}), .position = {2, 1, 0}, .layer = kBarrier});
    PartId coin = world.AddPart(body, {.shape = Shape::Sphere(0.25f), .position = {2, 3, 0}, .layer = kCoin, .trigger = true});
    glm::vec3 aboveBlock{12, 10, 0};
    glm::vec3 down{0, -1, 0};
};

TEST_F(Course, RayCastsNameThePartHitAndHonourMasks) {
    struct Row {
        const char* what;
        QueryFilter filter;
        PartId expected;
        float surfaceY;
    };
    // The coin is the highest part under the ray, then the block, then the floor. Each filter
    // removes something from that order: without triggers the coin goes, and with only the terrain
    // bit both upper parts go. A filter that gives only a mask still lets triggers through.
    const std::vector<Row> rows = {
        {"everything", {}, coin, 3.25f},
        {"no triggers", {kAllLayers, false}, block, 1.5f},
        {"terrain only", {1u << kTerrain}, floor, 0.0f},
        {"coins and terrain", {(1u << kCoin) | (1u << kTerrain)}, coin, 3.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The direction is three units long on purpose. The distance must still come out in world
        // units, 10 - 3.25 = 6.75 for the coin, and not a third of it.
        const auto hit = world.RayCast(aboveBlock, down * 3.0f, INFINITY, row.filter);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->part.id, row.expected);
        EXPECT_NEAR(hit->point.y, row.surfaceY, 1e-3f);
        EXPECT_NEAR(hit->distance, aboveBlock.y - row.surfaceY, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
        EXPECT_EQ(hit->part.layer, world.Part(row.expected)->layer);
    }
    EXPECT_FALSE(world.RayCast(aboveBlock, down, 6.0f).has_value()) << "the coin top lies 6.75 below";
    // No part is on layer 7, so a mask with just that bit finds nothing at any distance.
    EXPECT_FALSE(world.RayCast(aboveBlock, down, INFINITY, {1u << 7}).has_value());
}

TEST_F(Course, DisabledAndEnclosingPartsAreNotHit) {
    world.SetPartEnabled(coin, false);
    world.SetPartEnabled(block, false);
    auto hit = world.RayCast(aboveBlock, down, INFINITY);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->part.id, floor);

    world.SetPartEnabled(block, true);
    hit = world.RayCast({12, 1, 0}, down, INFINITY);  // from the block's centre
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->part.id, floor) << "a ray starting inside the block passes out of it";
}

TEST_F(Course, RayCastAllListsHitsNearestFirst) {
    // Triggers count too, so the distances are 6.75 for the coin, 8.5 for the block and 10 for the
    // floor.
    const std::vector<RayHit> hits = world.RayCastAll(aboveBlock, down, INFINITY);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].part.id, coin);
    EXPECT_EQ(hits[1].part.id, block);
    EXPECT_EQ(hits[2].part.id, floor);
}

TEST_F(Course, SphereOverlapsListPartsInIdOrder) {
    const BodyId other = world.AddBody({.kind = BodyKind::kinematic, .position = {12, 2, 0}});
    const PartId post = world.AddPart(other, {.shape = Shape::Capsule(0.2f, 2), .layer = kBarrier});

    // The sphere covers y from 1.45 to 2.95. That reaches 0.05 into the block and 0.2 into the
    // coin, and the post runs from 1 to 3 through its middle. The floor's top at 0 stays out of
    // reach.
    EXPECT_EQ(world.OverlapSphere({12, 2.2f, 0}, 0.75f).size(), 3u);  // block, coin, post
    const std::vector<PartRef> barriers = world.OverlapSphere({12, 2.2f, 0}, 0.75f, {1u << kBarrier});
    ASSERT_EQ(barriers.size(), 2u);
    // The block was added before the post, so its id is the smaller one, although the post lies
    // closer to the sphere's centre.
    EXPECT_EQ(barriers[0].id, block);
    EXPECT_EQ(barriers[1].id, post);

    // Leaving out triggers drops the coin and keeps the block and the post.
    const std::vector<PartRef> solids = world.OverlapSphere({12, 2.2f, 0}, 0.75f, {kAllLayers, false});
    EXPECT_EQ(solids.size(), 2u);
    EXPECT_EQ(world.OverlapSphere({12, 2.2f, 0}, 0.1f).size(), 1u) << "only the post";
    world.SetPosition(other, {0, 50, 0});
    EXPECT_EQ(world.OverlapSphere({12, 2.2f, 0}, 0.1f).size(), 0u) << "queries see a move at once";
}

TEST_F(Course, BoundsCoverEnabledParts) {
    Aabb bounds = world.Bounds(body);
    // The floor sets the minimum: 10 - 5 in x, -0.5 - 0.5 in y and -5 in z. The coin sets the
    // highest y until it is disabled, then the block does.
    EXPECT_EQ(bounds.min, glm::vec3(5, -1, -5));
    EXPECT_NEAR(bounds.max.y, 3.25f, 1e-5f);
    world.SetPartEnabled(coin, false);
    bounds = world.Bounds(body);
    EXPECT_NEAR(bounds.max.y, 1.5f, 1e-5f);
    // A disabled part no longer counts for its body but can still be asked for its own bounds.
    const Aabb coinBounds = world.PartBounds(coin);
    EXPECT_NEAR(coinBounds.min.x, 11.75f, 1e-5f);
    EXPECT_NEAR(coinBounds.max.y, 3.25f, 1e-5f);
}

TEST(Physics, RaysEnterEachShapeExactly) {
    struct Row {
        const char* what;
        Shape shape;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        std::optional<float> distance;  // none: no hit
        glm::vec3 normal;
    };
    const Shape box = Shape::Box({1, 2, 3});
    const Shape capsule = Shape::Capsule(0.5f, 3);  // end spheres centred at y = +-1
    // RayEntry works on a shape centred at the origin, and its distance counts in lengths of the
    // direction: the sphere row travels 4 units with a direction of length 2 and expects 2. For
    // the off-axis cap, x = 0.3 on a radius of 0.5 gives a height of 0.4 above the centre at 1, so
    // the hit is at y = 1.4, the distance is 3.6 and the normal is (0.3, 0.4) / 0.5.
    const std::vector<Row> rows = {
        {"box face", box, {5, 0, 0}, {-1, 0, 0}, 10, 4.0f, {1, 0, 0}},
        {"box beyond reach", box, {5, 0, 0}, {-1, 0, 0}, 3, std::nullopt, {}},
        {"box passed by", box, {5, 2.5f, 0}, {-1, 0, 0}, 10, std::nullopt, {}},
        {"box from inside", box, {0, 1, 0}, {0, -1, 0}, 10, std::nullopt, {}},
        {"box from its surface inwards", box, {0, 2, 0}, {0, -1, 0}, 10, 0.0f, {0, 1, 0}},
        {"sphere, long direction", Shape::Sphere(1), {0, 5, 0}, {0, -2, 0}, 10, 2.0f, {0, 1, 0}},
        {"sphere behind", Shape::Sphere(1), {0, 5, 0}, {0, 1, 0}, 10, std::nullopt, {}},
        {"capsule side", capsule, {3, 0.5f, 0}, {-1, 0, 0}, 10, 2.5f, {1, 0, 0}},
        {"capsule tip", capsule, {0, 5, 0}, {0, -1, 0}, 10, 3.5f, {0, 1, 0}},
        {"capsule cap off axis", capsule, {0.3f, 5, 0}, {0, -1, 0}, 10, 3.6f, {0.6f, 0.8f, 0}},
        {"capsule from inside", capsule, {0, 1.2f, 0}, {0, 1, 0}, 10, std::nullopt, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto hit = RayEntry(row.shape, row.origin, row.direction, row.maxDistance);
        ASSERT_EQ(hit.has_value(), row.distance.has_value());
        // The assertion above has shown that both sides agree, so a miss here is an expected one
        // with nothing left to compare.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *row.distance, 1e-5f);
        EXPECT_NEAR(glm::distance(hit->normal, row.normal), 0, 1e-5f);
    }
}

class FallingBody : public testing::TestWithParam<Shape> {};

TEST_P(FallingBody, LandsOnAKinematicBoxAndRests) {
    PhysicsWorld world;
    const BodyId ground = world.AddBody({.kind = BodyKind::kinematic});
    const PartId top = world.AddPart(ground, {.shape = Shape::Box({2, 0.5f, 2})});
    // A capsule balanced on its round end would topple, as a hero would without frozen rotation.
    const BodyId faller = world.AddBody({.kind = BodyKind::dynamic,
                                         .position = {0.3f, 3, 0},
                                         .freezeRotation = GetParam().kind == ShapeKind::capsule});
    const PartId fallerPart = world.AddPart(faller, {.shape = GetParam()});
    // From the body's centre to its underside: 0.5 for the sphere and 1.8 / 2 = 0.9 for the
    // capsule, whose height includes the round ends. On a top face at 0.5 they come to rest at y =
    // 1 and y = 1.4.
    const float lowest = GetParam().kind == ShapeKind::sphere ? GetParam().radius : GetParam().height / 2;

    EventLog log;
    for (int step = 0; step < 150; ++step) {
        world.Step(kStep);
        log.Record(step, world.Events());
    }

    // One enter and no exit in 3 seconds means that the landing does not bounce the body off the
    // box again.
    EXPECT_EQ(log.Count(top, fallerPart, ContactPhase::enter), 1);
    EXPECT_EQ(log.Count(top, fallerPart, ContactPhase::exit), 0);
    const ContactEvent* enter = log.First(ContactPhase::enter);
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(enter->trigger);
    ASSERT_EQ(enter->a.id, top);  // the ground was added first
    ASSERT_GT(enter->pointCount, 0);
    const ContactPoint& landing = enter->points[0];
    // localA is in the ground's own space and localB in the faller's. The body drops straight down
    // at x = 0.3, so the landing has to be there too.
    EXPECT_NEAR(landing.localA.y, 0.5f, 0.01f) << "on the top face";
    EXPECT_NEAR(landing.localA.x, 0.3f, 0.01f);
    EXPECT_NEAR(landing.localB.y, -lowest, 0.05f) << "on the faller's underside";
    EXPECT_NEAR(landing.normal.y, -1, 1e-3f) << "from the faller (b) towards the ground (a)";

    // The last event of the run, recorded long after the landing. A resting contact goes on as
    // stay and still carries its points.
    const ContactEvent& resting = log.entries.back().event;
    EXPECT_EQ(resting.phase, ContactPhase::stay);
    ASSERT_GT(resting.pointCount, 0);
    EXPECT_NEAR(resting.points[0].position.y, 0.5f, 0.01f);
    EXPECT_NEAR(world.Position(faller).y, 0.5f + lowest, 0.01f);
    EXPECT_NEAR(glm::length(world.LinearVelocity(faller)), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, FallingBody, testing::Values(Shape::Sphere(0.5f), Shape::Capsule(0.4f, 1.8f)),
                         [](const auto& info) { return info.param.kind == ShapeKind::sphere ? "Sphere" : "Capsule"; });

TEST(Physics, BodySwitchesChangeHowItMoves) {
    PhysicsWorld world;
    const BodyId body = world.AddBody({.kind = BodyKind::dynamic, .position = {0, 10, 0}, .useGravity = false});
    world.AddPart(body, {.shape = Shape::Sphere(0.5f)});

    world.Step(kStep);
    EXPECT_EQ(world.Position(body), glm::vec3(0, 10, 0)) << "no gravity";
    world.AddVelocityChange(body, {0, 5, 0});
    world.Step(kStep);
    EXPECT_NEAR(world.LinearVelocity(body).y, 5, 1e-5f);
    // One step at 5 units a second moves it 5 * 0.02 = 0.1, from 10 to 10.1.
    EXPECT_NEAR(world.Position(body).y, 10.1f, 1e-4f);

    world.SetKind(body, BodyKind::kinematic);
    // Gravity is switched on while the body is kinematic, so it has no effect yet. The fall after
    // the switch back to dynamic shows that the setting was kept.
    world.SetUseGravity(body, true);
    world.Step(kStep);
    EXPECT_NEAR(world.Position(body).y, 10.1f, 1e-4f) << "kinematic bodies ignore gravity";

    world.SetKind(body, BodyKind::dynamic);
    // The upward speed of 5 from before the kinematic spell must not come back.
    EXPECT_EQ(world.LinearVelocity(body), glm::vec3(0)) << "starts at rest";
    world.Step(kStep);
    EXPECT_LT(world.LinearVelocity(body).y, 0) << "falls";
}

TEST(Physics, FrozenRotationKeepsACapsuleUprightOnAnEdge) {
    // The free capsule shows that this scene really does tip a body over; without it the frozen
    // case would prove little.
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        PhysicsWorld world;
        const BodyId ledge = world.AddBody({.kind = BodyKind::fixed});
        world.AddPart(ledge, {.shape = Shape::Box({1, 0.5f, 1})});
        // The ledge ends at x = 1 and the capsule spans 0.9 to 1.5, so it catches the edge with
        // its centre already past it.
        const BodyId hero = world.AddBody({.kind = BodyKind::dynamic, .position = {1.2f, 2, 0}, .freezeRotation = freeze});
        world.AddPart(hero, {.shape = Shape::Capsule(0.3f, 2)});
        for (int step = 0; step < 100; ++step) world.Step(kStep);
        // The angle of the whole rotation away from upright, in radians; 0.1 is a little under 6
        // degrees.
        const float tilt = glm::angle(world.Rotation(hero));
        if (freeze) {
            EXPECT_NEAR(tilt, 0, 1e-6f);
        } else {
            EXPECT_GT(tilt, 0.1f);
        }
    }
}

TEST(Physics, RestingBodiesSleepAndWakeWhenTheirSupportGoes) {
    PhysicsWorld world;
    const BodyId ground = world.AddBody({.kind = BodyKind::fixed});
    const PartId floor = world.AddPart(ground, {.shape = Shape::Box({2, 0.5f, 2})});
    world.AddPart(ground, {.shape = Shape::Box({2, 0.5f, 2}), .position = {0, -5, 0}});
    const BodyId box = world.AddBody({.kind = BodyKind::dynamic, .position = {0, 1, 0}});
    world.AddPart(box, {.shape = Shape::Box({0.5f, 0.5f, 0.5f})});

    int steps = 0;
    // The limit of 500 steps, 10 seconds, keeps a box that never falls asleep from hanging the
    // test; the assertion after the loop reports it.
    while (!world.IsSleeping(box) && steps < 500) {
        world.Step(kStep);
        ++steps;
    }
    ASSERT_TRUE(world.IsSleeping(box));
    // Taking the support away has to wake the box at once, before any step. A body left asleep
    // would hang in the air.
    world.SetPartEnabled(floor, false);
    EXPECT_FALSE(world.IsSleeping(box));
    for (int step = 0; step < 60; ++step) world.Step(kStep);
    // The lower floor's top is at -5 + 0.5 = -4.5, and the box's centre rests 0.5 above it.
    EXPECT_NEAR(world.Position(box).y, -4, 0.05f) << "fell onto the lower floor";

    // The box may or may not have dozed off on the lower floor, so this gives the explicit calls
    // below a known start.
    world.Wake(box);
    world.Sleep(box);
    EXPECT_TRUE(world.IsSleeping(box));
    world.Wake(box);
    EXPECT_FALSE(world.IsSleeping(box));
}

// A pile of bodies dropped on a sliding kinematic floor: everything that could differ run to run.
std::vector<float> PileRun() {
    PhysicsWorld world;
    const BodyId floor = world.AddBody({.kind = BodyKind::kinematic});
    // Boxes two units long placed two apart join into one floor from z = -1 to 7, with seams
    // between the parts.
    for (int i = 0; i < 4; ++i) world.AddPart(floor, {.shape = Shape::Box({2, 0.25f, 1}), .position = {0, 0, 2.0f * i}});
    std::vector<BodyId> bodies;
    for (int i = 0; i < 12; ++i) {
        // The remainders by 3 and 5 shift the bodies sideways, so they strike each other off
        // centre and tumble instead of stacking in a neat column.
        const BodyId body = world.AddBody({.kind = BodyKind::dynamic,
                                           .position = {0.31f * (i % 3) - 0.3f, 1 + 0.9f * i, 0.17f * (i % 5)}});
        world.AddPart(body, {.shape = i % 2 ? Shape::Sphere(0.35f) : Shape::Box({0.3f, 0.3f, 0.3f})});
        bodies.push_back(body);
    }
    std::vector<float> trace;
    for (int step = 0; step < 200; ++step) {
        world.SetPosition(floor, {0, 0, -0.01f * step});
        world.Step(kStep);
        trace.push_back(static_cast<float>(world.Events().size()));
    }
    // The trace ends up with 200 event counts and 12 * 7 = 84 pose values, 284 floats in all.
    for (BodyId body : bodies) {
        const glm::vec3 p = world.Position(body);
        const glm::quat r = world.Rotation(body);
        trace.insert(trace.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return trace;
}

TEST(Physics, TheSameRunGivesBitIdenticalResults) {
    const std::vector<float> first = PileRun();
    const std::vector<float> second = PileRun();
    // Must come before memcmp, which reads the first run's length from both. Comparing bytes is
    // stricter than comparing floats: even 0 and -0 would differ.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(Physics, BadInputIsRefusedWithoutHarm) {
    PhysicsWorld world;
    const BodyId body = world.AddBody({.kind = BodyKind::dynamic, .mass = -3});
    // A negative mass is replaced by 1 and the body is still created, whereas a part with a bad
    // shape or layer is refused and gives an invalid id.
    EXPECT_EQ(world.Mass(body), 1);
    EXPECT_FALSE(world.AddPart(body, {.shape = Shape::Box({0, 1, 1})}).valid());
    EXPECT_FALSE(world.AddPart(body, {.shape = Shape::Sphere(NAN)}).valid());
    // Layers are bits of a mask built with 1u shifted by the layer, so 31 is the last one and 32
    // is the first to be refused.
    EXPECT_FALSE(world.AddPart(body, {.shape = Shape::Sphere(1), .layer = 32}).valid());
    // These steps have no expectation of their own; the test only asks that they return and that
    // the calls after them still work.
    world.Step(-1);
    world.Step(NAN);
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 0}, 10).has_value());
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, NAN).empty());
    world.SetLayersCollide(40, 0, false);
    world.RemoveBody(BodyId{});
    // An id that names no body reads as the zero vector.
    EXPECT_EQ(world.Position(BodyId{}), glm::vec3(0));
}

} // namespace
} // namespace engine::physics
