/*
 * Parses JSON templates, instantiates them into a world and checks the nodes, components and
 * references that come out, or the exact message when parsing fails. Parsing does the checking:
 * field types, node paths, assets, nested templates and event calls are verified there, so a
 * template with a fault yields no object and nothing is built from it. Templates may contain other
 * templates, with overrides that change a single instance. Most tests parse a string directly;
 * those that need nesting or loading by path write asset files first.
 */
#include "test_support.h"

namespace {
using TemplateTest = CoreDataTest;

// Parses text that must fail and returns the collected message. It uses EXPECT and not ASSERT
// because ASSERT can only return from a void function; if parsing succeeds after all, the test is
// marked failed and the caller goes on with whatever error holds. The file name is not read from
// disk, it only appears at the front of the messages.
std::string ParseError(const std::string& json, const std::string& file = "Levels/Test.json") {
    std::string error;
    auto t = Template::Parse(json, file, &error);
    EXPECT_EQ(t, nullptr) << "expected a parse failure for " << json;
    return error;
}

TEST_F(TemplateTest, BuildsNodesWithPropertiesComponentsAndReferences) {
    // The text must be written before the parse, since an asset path that does not load is a parse
    // error.
    WriteAsset("Texts/Note.txt", "hello");
    auto t = Template::Parse(R"({
        "name": "Crate", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "layer": "RagDoll", "tag": "Enemy",
        "components": [{"type": "Mover", "speed": 2.5, "count": 3, "direction": [1, 0, 0], "label": "a",
                        "kind": "Fly", "weights": [0.5, 1], "target": "Lid/Hinge", "partner": "Lid",
                        "note": "Texts/Note"}],
        "children": [{"name": "Lid", "layer": 7, "active": false,
                      "components": [{"type": "Mover", "kind": 2, "enabled": false}],
                      "children": [{"name": "Hinge"}]}]
    })",
                             "Prefabs/Crate.json", nullptr);
    ASSERT_NE(t, nullptr);

    World world;
    Node* crate = t->Instantiate(world);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Name(), "Crate");
    EXPECT_EQ(crate->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(crate->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(crate->LocalScale(), Vec3(2));
    // The name "RagDoll" resolves to layer 9, while the lid gives its layer directly as the number
    // 7.
    EXPECT_EQ(crate->Layer(), 9);
    EXPECT_EQ(crate->Tag(), "Enemy");

    auto* mover = crate->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->count, 3);
    EXPECT_EQ(mover->direction, Vec3(1, 0, 0));
    EXPECT_EQ(mover->label, "a");
    EXPECT_EQ(mover->kind, MoverKind::Fly);
    EXPECT_EQ(mover->weights, (std::vector<float>{0.5f, 1.0f}));
    Node* lid = crate->Find("Lid");
    ASSERT_NE(lid, nullptr);
    // Reference paths start at the template root, so "Lid/Hinge" means the same node whichever
    // component holds it.
    EXPECT_EQ(mover->target.Get(), lid->Find("Hinge"));
    // The JSON names only the node "Lid"; since partner refers to a Mover, it is bound to the
    // Mover on that node.
    EXPECT_EQ(mover->partner.Get(), lid->Components()[0].get());
    ASSERT_TRUE(mover->note);
    EXPECT_EQ(mover->note->text, "hello");
    EXPECT_TRUE(mover->awakeSawTarget);

    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_EQ(lid->Layer(), 7);
    auto* lidMover = static_cast<Mover*>(lid->Components()[0].get());
    EXPECT_FALSE(lidMover->Enabled());
    // An enum field takes a number as well as a name: 2 gives Swim here, and "Fly" gave Fly above.
    EXPECT_EQ(lidMover->kind, MoverKind::Swim);

    // A second instance is independent of the first.
    Node* again = t->Instantiate(world);
    // References are bound anew for each instance, so the second crate points to its own hinge and
    // not to the first one's.
    EXPECT_EQ(again->GetComponent<Mover>()->target.Get(), again->Find("Lid/Hinge"));
    EXPECT_EQ(world.Roots().size(), 2u);
}

TEST_F(TemplateTest, ReportsEachErrorWithFileJsonPathAndExpectation) {
    // This template has its own fault, so the level that nests it is rejected too, with a message
    // placed at the reference in the outer file.
    WriteAsset("Prefabs/Broken.json", R"({"components": [{"type": "Nope"}]})");
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"unknown type", R"({"components": [{"type": "Nope"}]})",
         R"(Levels/Test.json: $.components[0].type: expected a registered component type; "Nope" is not one)"},
        {"unknown field", R"({"components": [{"type": "Marker", "valu": 1}]})",
         "Levels/Test.json: $.components[0].valu: unknown field; expected one of the fields of Marker: "
         "value"},
        {"wrong value type", R"({"children": [{}, {"components": [{"type": "Mover", "speed": "fast"}]}]})",
         "Levels/Test.json: $.children[1].components[0].speed: expected a number, found a string"},
        {"wrong element type", R"({"components": [{"type": "Mover", "weights": [1, "x"]}]})",
         "Levels/Test.json: $.components[0].weights[1]: expected a number, found a string"},
        {"dangling node reference", R"({"components": [{"type": "Mover", "target": "Hips/Head"}]})",
         "Levels/Test.json: $.components[0].target: expected a node path relative to the template root; "
         "\"Hips/Head\" is not in the template"},
        {"reference to a node without the component",
         R"({"components": [{"type": "Mover", "partner": "M"}], "children": [{"name": "M",
             "components": [{"type": "Marker"}]}]})",
         "Levels/Test.json: $.components[0].partner: expected the path of a node with a component of the "
         "field's type; \"M\" has Marker"},
        {"malformed JSON", "{\"name\": \"x\",\n ]",
         "Levels/Test.json: $: expected valid JSON, parse error at line 2"},
        {"missing nested template", R"({"children": [{"template": "Prefabs/Missing"}]})",
         "Levels/Test.json: $.children[0].template: expected the resource path of a template; "
         "\"Prefabs/Missing\" does not exist"},
        {"nested template with errors", R"({"children": [{"template": "Prefabs/Broken"}]})",
         "Levels/Test.json: $.children[0].template: expected a template that loads; \"Prefabs/Broken\" has "
         "errors"},
        {"unknown layer name", R"({"layer": "Lava"})",
         "Levels/Test.json: $.layer: expected a layer number 0-31 or a layer name; \"Lava\" is not a layer"},
        {"unknown node key", R"({"chidren": []})", "Levels/Test.json: $.chidren: unknown key"},
        {"missing asset", R"({"components": [{"type": "Mover", "note": "Texts/None"}]})",
         "Levels/Test.json: $.components[0].note: expected the resource path of an existing asset; "
         "\"Texts/None\" does not load"},
        {"event with an unknown operation",
         R"({"components": [{"type": "Mover", "onHit": [{"target": ".", "method": "Mover.Fly"}]}]})",
         "Levels/Test.json: $.components[0].onHit[0].method: expected an operation of Mover; it has no "
         "\"Fly\""},
        {"event on a node without the type",
         R"({"components": [{"type": "Mover", "onHit": [{"target": "M", "method": "Mover.Bump"}]}],
             "children": [{"name": "M"}]})",
         "Levels/Test.json: $.components[0].onHit[0].method: expected a target with a Mover component"},
        {"SetActive without a boolean",
         R"({"components": [{"type": "Mover", "onHit": [{"target": ".", "method": "SetActive", "argument": 1}]}]})",
         "Levels/Test.json: $.components[0].onHit[0].argument: expected true or false, the argument of "
         "SetActive"},
        {"mistyped argument of a member function",
         R"({"components": [{"type": "Mover", "onHit": [{"target": ".", "method": "Mover.SetSpeed", "argument": "fast"}]}]})",
         "Levels/Test.json: $.components[0].onHit[0].argument: expected a number, the argument of "
         "Mover.SetSpeed, found a string"},
        {"mistyped argument of a lambda, found by method name alone",
         R"({"components": [{"type": "Mover", "onHit": [{"target": ".", "method": "Rename", "argument": 5}]}]})",
         "Levels/Test.json: $.components[0].onHit[0].argument: expected a string, the argument of Rename, "
         "found an integer"},
        {"argument to an operation that takes none",
         R"({"components": [{"type": "Mover", "onHit": [{"target": ".", "method": "Mover.Bump", "argument": true}]}]})",
         "Levels/Test.json: $.components[0].onHit[0].argument: expected no argument, Mover.Bump takes none"},
    };
    for (const Case& c : cases) {
        // The label is added to any failure in the loop body, which tells the rows apart.
        SCOPED_TRACE(c.what);
        std::string error = ParseError(c.json);
        // Only a part of the error has to match, so rows may leave out the end of a message, such
        // as the parser's own details.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST_F(TemplateTest, ReportsEveryProblemOfAFile) {
    // Two faults in one component must both appear in the one error string, so parsing cannot stop
    // at the first. A boolean does not pass as a number, and 1.5 is refused for an integer field
    // and not cut down to 1.
    std::string error = ParseError(R"({"components": [{"type": "Mover", "speed": true, "count": 1.5}]})");
    EXPECT_NE(error.find("$.components[0].speed: expected a number, found a boolean"), std::string::npos)
        << error;
    EXPECT_NE(error.find("$.components[0].count: expected a 32-bit integer, found a number"),
              std::string::npos)
        << error;
}

TEST_F(TemplateTest, TemplateThatFailsToLoadInstantiatesNothing) {
    // The first child is valid and only the second has a dangling target, which makes a half-built
    // tree possible if nodes were created before the checks were done.
    WriteAsset("Levels/Bad.json", R"({"name": "Bad", "children": [{"name": "A"},
        {"components": [{"type": "Mover", "target": "Nowhere"}]}]})");
    World world;
    EXPECT_EQ(Instantiate(world, "Levels/Bad"), nullptr);
    // No root at all may remain, not even one holding the valid child A.
    EXPECT_TRUE(world.Roots().empty());
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.front().find("Levels/Bad.json: $.children[1].components[0].target"), std::string::npos)
        << errors_.front();
    // Asking again still gives null, so the failed load did not leave a usable template in the
    // cache.
    EXPECT_EQ(Resources::Load<Template>("Levels/Bad"), nullptr);
}

TEST_F(TemplateTest, TemplateThatContainsItselfIsAnError) {
    WriteAsset("Prefabs/Loop.json", R"({"children": [{"template": "Prefabs/Loop"}]})");
    World world;
    // Loading has to notice that Prefabs/Loop is already being loaded; without that check the
    // template would nest itself without end.
    EXPECT_EQ(Instantiate(world, "Prefabs/Loop"), nullptr);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.front().find("does not contain itself"), std::string::npos) << errors_.front();
}

// Gives its tests two files: a small grab point template, and a level that places it twice, once
// with overrides as "Left" and once with additions as "Right". Tests can load the level or nest it
// further.
class NestedTemplateTest : public CoreDataTest {
protected:
    void SetUp() override {
        // The base set-up goes first because WriteAsset, used below, belongs to that base.
        CoreDataTest::SetUp();
        // The grab point refers to its own child; the level renames that child through an override.
        WriteAsset("Prefabs/GrabPoint.json", R"({
            "name": "GrabPoint",
            "components": [{"type": "Mover", "speed": 1, "target": "Fixer", "label": "grab"}],
            "children": [{"name": "Fixer", "components": [{"type": "Marker", "value": 1}]}]
        })");
        // Override keys are node paths inside the nested template, and the empty key means its
        // root. "Fixer" is therefore addressed by its old name even though this override renames
        // it, while User, which belongs to the level, has to use the new name in "Left/Fix".
        WriteAsset("Levels/Level.json", R"({
            "name": "Level",
            "children": [
                {"template": "Prefabs/GrabPoint", "name": "Left", "position": [-1, 0.5, 0],
                 "overrides": {"": {"Mover": {"speed": 5}},
                               "Fixer": {"active": false, "name": "Fix", "layer": "RagDoll",
                                         "Marker": {"value": 7}}}},
                {"template": "Prefabs/GrabPoint", "name": "Right", "position": [1, 0.5, 0],
                 "components": [{"type": "Marker", "value": 3}],
                 "children": [{"name": "Extra"}]},
                {"name": "User", "components": [{"type": "Mover", "target": "Left/Fix", "partner": "Right"}]}
            ]
        })");
    }
};

TEST_F(NestedTemplateTest, OverridesApplyToTheirInstanceOnly) {
    World world;
    Node* level = Instantiate(world, "Levels/Level");
    // The message is built only if the check fails, and even then errors_ may be empty, so front()
    // is guarded.
    ASSERT_NE(level, nullptr) << (errors_.empty() ? "" : errors_.front());
    Node* left = level->Find("Left");
    Node* right = level->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->LocalPosition(), Vec3(-1, 0.5f, 0));
    EXPECT_EQ(right->LocalPosition(), Vec3(1, 0.5f, 0));

    auto* leftMover = left->GetComponent<Mover>();
    auto* rightMover = right->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(leftMover->speed, 5.0f);
    EXPECT_EQ(leftMover->label, "grab");  // fields the override leaves alone keep the template's value
    // Right comes from the same template without overrides and still has speed 1, so the override
    // changed the instance and not the shared template.
    EXPECT_FLOAT_EQ(rightMover->speed, 1.0f);

    Node* fix = left->Find("Fix");
    ASSERT_NE(fix, nullptr);
    EXPECT_FALSE(fix->ActiveSelf());
    EXPECT_EQ(fix->Layer(), 9);
    EXPECT_EQ(fix->GetComponent<Marker>()->value, 7);
    // The child is still called Fixer here, because the rename belonged to Left alone.
    Node* rightFixer = right->Find("Fixer");
    ASSERT_NE(rightFixer, nullptr);
    EXPECT_TRUE(rightFixer->ActiveSelf());
    EXPECT_EQ(rightFixer->GetComponent<Marker>()->value, 1);

    // The nested template's own reference follows its instance, whatever the node is called now.
    EXPECT_EQ(leftMover->target.Get(), fix);
    EXPECT_EQ(rightMover->target.Get(), rightFixer);

    // Components and children added beside a template reference.
    EXPECT_EQ(right->GetComponent<Marker>()->value, 3);
    EXPECT_NE(right->Find("Extra"), nullptr);

    auto* user = level->Find("User")->GetComponent<Mover>();
    // The path "Left/Fix" can only resolve if overrides are applied before the level's own
    // references are bound.
    EXPECT_EQ(user->target.Get(), fix);
    // Right also carries a Marker added by the level, but the partner field picks the Mover that
    // came from the nested template.
    EXPECT_EQ(user->partner.Get(), rightMover);
}

TEST_F(NestedTemplateTest, LevelsNestTwice) {
    // Three layers set the speed of Left: the grab point gives 1, the level overrides it with 5,
    // and the pack overrides copy A with 9. The pack reaches the node by its path inside the
    // level, "Left".
    WriteAsset("Levels/Pack.json", R"({"children": [
        {"template": "Levels/Level", "name": "A", "overrides": {"Left": {"Mover": {"speed": 9}}}},
        {"template": "Levels/Level", "name": "B"}]})");
    World world;
    Node* pack = Instantiate(world, "Levels/Pack");
    ASSERT_NE(pack, nullptr) << (errors_.empty() ? "" : errors_.front());
    // The pack has no name of its own, so it takes that of its file.
    EXPECT_EQ(pack->Name(), "Pack");
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        Node* level = pack->Find(name);
        auto* user = level->Find("User")->GetComponent<Mover>();
        // Both copies hold nodes of the same names, so this checks that each User is bound within
        // its own level and not to the first match in the pack.
        EXPECT_EQ(user->target.Get(), level->Find("Left/Fix"));
        EXPECT_EQ(user->partner.Get(), level->Find("Right")->GetComponent<Mover>());
    }
    // The outermost override wins in A, while B keeps the 5 set by the level.
    EXPECT_FLOAT_EQ(pack->Find("A/Left")->GetComponent<Mover>()->speed, 9.0f);
    EXPECT_FLOAT_EQ(pack->Find("B/Left")->GetComponent<Mover>()->speed, 5.0f);
}

TEST_F(NestedTemplateTest, OverrideErrorsNameTheOverride) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The rows cover an unknown node, a component the node lacks, an unknown field and a bad
    // reference. In the last row "Fixer" does exist inside the grab point, but a reference written
    // in an override is read from the root of the outer template, where no such child exists. The
    // empty key is shown as [""] in the path, since a dot with nothing after it would be
    // unreadable.
    const Case cases[] = {
        {R"({"children": [{"template": "Prefabs/GrabPoint", "overrides": {"Nope": {"active": false}}}]})",
         R"($.children[0].overrides.Nope: expected a node path inside "Prefabs/GrabPoint.json"; "Nope" is not in it)"},
        {R"({"children": [{"template": "Prefabs/GrabPoint", "overrides": {"Fixer": {"Mover": {"speed": 2}}}}]})",
         R"($.children[0].overrides.Fixer.Mover: expected a component of the node; "Fixer" has Marker)"},
        {R"({"children": [{"template": "Prefabs/GrabPoint", "overrides": {"": {"Mover": {"sped": 2}}}}]})",
         R"($.children[0].overrides[""].Mover.sped: unknown field; expected one of the fields of Mover)"},
        {R"({"children": [{"template": "Prefabs/GrabPoint", "overrides": {"": {"Mover": {"target": "Fixer"}}}}]})",
         R"($.children[0].overrides[""].Mover.target: expected a node path relative to the template root; "Fixer")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error = ParseError(c.json);
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST_F(TemplateTest, SceneEventsWiredInTheTemplateCallOperations) {
    // The calls name their operation in two ways: "Mover.Bump" asks for that component type, while
    // a bare "Rename" or "Bump" is matched by operation name alone. The target "." is the root
    // that holds the event, and SetActive acts on the node, so B needs no component.
    auto t = Template::Parse(R"({
        "components": [{"type": "Mover", "onHit": [
            {"target": "A", "method": "Mover.Bump"},
            {"target": "A", "method": "Mover.Add", "argument": 4},
            {"target": "B", "method": "SetActive", "argument": false},
            {"target": "A", "method": "Mover.SetSpeed", "argument": 2},
            {"target": "A", "method": "Rename", "argument": "renamed"},
            {"target": ".", "method": "Bump"}]}],
        "children": [{"name": "A", "components": [{"type": "Mover"}]}, {"name": "B"}]
    })",
                             "Prefabs/Events.json", nullptr);
    ASSERT_NE(t, nullptr);
    World world;
    Node* root = t->Instantiate(world);
    auto* a = root->Find("A")->GetComponent<Mover>();
    int listened = 0;
    // The listener is added to the instance at run time and must be called besides the calls that
    // came from the template.
    root->GetComponent<Mover>()->onHit.AddListener([&] { ++listened; });
    root->GetComponent<Mover>()->onHit.Invoke();
    // Two Bump calls are wired, one to A and one to the root, so each mover ends at 1 and not 2.
    EXPECT_EQ(a->bumps, 1);
    EXPECT_EQ(a->count, 4);
    EXPECT_EQ(a->speed, 2.0f);  // an integer argument reaches a float operation
    EXPECT_EQ(a->label, "renamed");
    EXPECT_FALSE(root->Find("B")->ActiveSelf());
    EXPECT_EQ(root->GetComponent<Mover>()->bumps, 1);
    EXPECT_EQ(listened, 1);
    // The streamed text is evaluated only when the check fails, and then errors_ has at least one
    // entry, so front() is valid.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(TemplateTest, RootNameDefaultsToTheFileName) {
    // Even an empty object is a valid node, so this root gets one child with all its values left
    // at their defaults.
    WriteAsset("Prefabs/Plain.json", R"({"children": [{}]})");
    World world;
    Node* plain = Instantiate(world, "Prefabs/Plain");
    ASSERT_NE(plain, nullptr);
    // Only the last part of the path is used: neither the folder nor the extension ends up in the
    // name.
    EXPECT_EQ(plain->Name(), "Plain");
    EXPECT_EQ(plain->ChildCount(), 1u);
}
}  // namespace

// The number after # counts from 0 among the components of the field's type, not among all
// components of the node. Arm holds a Marker, a Mover and a Mover, so "Arm#1" is the second Mover,
// at Components()[2], and plain "Arm" is the first, at Components()[1].
TEST_F(TemplateTest, AnIndexSuffixPicksOneOfSeveralComponentsOfTheType) {
    auto t = Template::Parse(R"({
        "components": [{"type": "Mover", "partner": "Arm#1"}, {"type": "Mover", "partner": "Arm"}],
        "children": [{"name": "Arm", "components": [{"type": "Marker"}, {"type": "Mover"}, {"type": "Mover"}]}]
    })",
                             "Prefabs/Rig.json", nullptr);
    ASSERT_NE(t, nullptr);
    World world;
    Node* rig = t->Instantiate(world);
    Node* arm = rig->Find("Arm");
    // The rig has two Movers, so they are read by position; the casts are valid because the JSON
    // gives both the type Mover.
    EXPECT_EQ(static_cast<Mover*>(rig->Components()[0].get())->partner.Get(), arm->Components()[2].get());
    EXPECT_EQ(static_cast<Mover*>(rig->Components()[1].get())->partner.Get(), arm->Components()[1].get());
    // Two Movers allow only the indices 0 and 1, so "#2" is a parse error at the partner field and
    // not a null reference found later.
    EXPECT_NE(ParseError(R"({"components": [{"type": "Mover", "partner": "Arm#2"}],
                             "children": [{"name": "Arm", "components": [{"type": "Mover"}, {"type": "Mover"}]}]})")
                  .find("$.components[0].partner"),
              std::string::npos);
}
