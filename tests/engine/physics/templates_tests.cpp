// Physics components built from a template: field names as the common engine has them, references
// between bodies, and the parsed values at work.
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_components.h"
#include "physics_fixture.h"

namespace {

TEST_F(PhysicsTest, TemplateBuildsBodiesCollidersAndJoints) {
    // The "type" names in the JSON are looked up in this registry, so registration comes before
    // parsing.
    RegisterPhysicsComponents(ComponentRegistry::Get());
    // The leaf sits 1 m along x from the door and its anchor is 1 m back, so the hinge lies at the
    // door's origin, (0, 2, 0), and the 2 m box reaches from there to x = 2. The dot in
    // connectedBody must resolve to the door's body, not the leaf's own.
    const std::string json = R"({
        "name": "Door", "position": [0, 2, 0],
        "components": [ { "type": "Rigidbody", "isKinematic": true } ],
        "children": [ {
            "name": "Leaf", "position": [1, 0, 0], "layer": 9,
            "components": [
                { "type": "BoxCollider", "size": [2, 0.2, 0.2], "center": [0, 0, 0] },
                { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": true,
                  "constraints": 8 },
                { "type": "HingeJoint", "connectedBody": ".", "anchor": [-1, 0, 0], "axis": [0, 0, 1],
                  "useLimits": true, "limits": { "min": -45, "max": 45 } },
                { "type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 0,
                  "center": [0.5, 0, 0], "isTrigger": true }
            ] } ] })";
    std::string error;
    auto t = Template::Parse(json, "Prefabs/Door.json", &error);
    ASSERT_TRUE(t) << error;
    Node* door = t->Instantiate(world);
    Node* leaf = door->Find("Leaf");
    ASSERT_TRUE(leaf);
    Rigidbody* rb = leaf->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 3);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.5f);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionZ);
    auto* hinge = leaf->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->ConnectedBody(), door->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(hinge->Limits().max, 45);
    EXPECT_TRUE(leaf->GetComponent<CapsuleCollider>()->IsTrigger());
    EXPECT_EQ(leaf->GetComponent<CapsuleCollider>()->Direction(), 0);

    // Gravity swings the leaf about z from level until the limit holds it. Only the size of the
    // angle is checked, so either sign convention passes.
    Step(150);
    EXPECT_NEAR(std::fabs(hinge->Angle()), 45, 2);
    EXPECT_NEAR(door->Position().y, 2, 1e-5f);  // kinematic: stays
    RaycastHit hit;
    // At 45 degrees the hinged end still crosses the line x = 0, z = 0, so a ray straight down
    // meets the leaf near y = 2. The mask admits layer 9 alone, which shows that the parsed layer
    // reached the collider.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0.0f}, {0, -1, 0}, hit, Physics::Infinity, 1u << 9));
    EXPECT_EQ(hit.rigidbody.Get(), rb);

    std::string bad;
    // A value of the wrong type fails the parse, and the error has to name the field.
    EXPECT_FALSE(
        Template::Parse(R"({"components": [ { "type": "BoxCollider", "size": "big" } ]})", "Bad.json", &bad));
    EXPECT_NE(bad.find("size"), std::string::npos) << bad;
}

TEST_F(PhysicsTest, ValuesOutsideAFieldsRangeFailTheLoadAndTheSetterRefusesThem) {
    RegisterPhysicsComponents(ComponentRegistry::Get());
    struct Case {
        const char* component;
        const char* message;
    };
    // The bounds differ at zero: mass must be above it, while drag and radius may equal it.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "mass": 0})", "$.components[0].mass: expected > 0, found 0"},
        {R"({"type": "Rigidbody", "drag": -0.5})", "$.components[0].drag: expected >= 0, found -0.5"},
        {R"({"type": "Rigidbody", "solverIterations": 0})",
         "$.components[0].solverIterations: expected >= 1, found 0"},
        {R"({"type": "CapsuleCollider", "direction": 3})",
         "$.components[0].direction: expected 0 to 2, found 3"},
        {R"({"type": "SphereCollider", "radius": -1})", "$.components[0].radius: expected >= 0, found -1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            Template::Parse(std::string(R"({"components": [)") + c.component + "]}", "Bad.json", &error));
        EXPECT_NE(error.find(std::string("Bad.json: ") + c.message), std::string::npos) << error;
    }

    // The setter ignores 0 and -2 rather than clamping them, so the last valid mass, 3, remains.
    Rigidbody* rb = Body(Box({0, 1, 0}));
    rb->SetMass(3);
    rb->SetMass(0);
    rb->SetMass(-2);
    EXPECT_FLOAT_EQ(rb->Mass(), 3);
}

}  // namespace
