/*
 * Copies a live node tree and checks what the copy shares with the original. References to nodes
 * or components inside the tree are redirected to their counterparts in the copy, including the
 * targets of event calls, while references to the outside are kept as they are. Assets are shared
 * by pointer and not duplicated.
 */
#include "test_support.h"

namespace {
using CloneTest = CoreDataTest;

TEST_F(CloneTest, ReferencesInsideTheTreeFollowTheCopyOthersStay) {
    World world;
    Node* outside = world.CreateNode("Outside");
    auto* outsideMover = outside->AddComponent<Mover>();

    Node* root = world.CreateNode("Enemy");
    root->SetLocalPosition({1, 2, 3});
    root->SetLayer(9);
    Node* hips = world.CreateNode("Hips", root);
    Node* head = world.CreateNode("Head", hips);
    head->SetActive(false);
    auto* rootMover = root->AddComponent<Mover>();
    auto* hipsMover = hips->AddComponent<Mover>();
    rootMover->speed = 4;
    rootMover->label = "boss";
    rootMover->weights = {1, 2};
    // The target lies inside the copied tree and the partner outside it, so one component tests
    // both rules; hipsMover below has them the other way round.
    rootMover->target = head;
    rootMover->partner = outsideMover;
    rootMover->onHit.Calls().push_back({hips, "Mover", "Bump", {}});
    rootMover->onHit.Calls().push_back({outside, "Mover", "Add", 2});
    hipsMover->partner = rootMover;
    hipsMover->target = outside;
    hipsMover->SetEnabled(false);

    Node* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    // The copy becomes a root of its own when no parent is given.
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->Layer(), 9);
    Node* copyHips = copy->Find("Hips");
    Node* copyHead = copy->Find("Hips/Head");
    ASSERT_TRUE(copyHips && copyHead);
    EXPECT_NE(copyHead, head);
    EXPECT_FALSE(copyHead->ActiveSelf());

    auto* m = copy->GetComponent<Mover>();
    auto* hm = copyHips->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 4);
    EXPECT_EQ(m->label, "boss");
    EXPECT_EQ(m->weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(m->target.Get(), copyHead);
    EXPECT_EQ(m->partner.Get(), outsideMover);
    EXPECT_TRUE(m->awakeSawTarget);
    EXPECT_EQ(hm->partner.Get(), m);
    EXPECT_EQ(hm->target.Get(), outside);
    EXPECT_FALSE(hm->Enabled());

    // Firing the copy's event bumps the copied hips and leaves the original's at 0, while the call
    // wired to the outside node still adds 2 there.
    m->onHit.Invoke();
    EXPECT_EQ(hm->bumps, 1);
    EXPECT_EQ(hipsMover->bumps, 0);
    EXPECT_EQ(outsideMover->count, 2);

    // The original is untouched.
    EXPECT_EQ(rootMover->target.Get(), head);
    EXPECT_EQ(hipsMover->partner.Get(), rootMover);
}

TEST_F(CloneTest, CopyGoesUnderTheGivenParentAndSharesAssets) {
    WriteAsset("Texts/Note.txt", "note");
    World world;
    Node* holder = world.CreateNode("Holder");
    Node* original = world.CreateNode("Original");
    auto* mover = original->AddComponent<Mover>();
    ASSERT_TRUE(mover->note.Load("Texts/Note"));
    // An asset made in code, with no resource path, is shared as well.
    auto made = std::make_shared<TextAsset>();
    made->text = "made";
    // A second Mover on the same node checks that components of one type keep their order and do
    // not mix up their fields.
    auto* second = original->AddComponent<Mover>();
    second->note.Set(made);

    Node* copy = Instantiate(*original, holder);
    ASSERT_EQ(copy->Parent(), holder);
    auto movers = copy->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    // Comparing addresses and not text shows that both movers use one asset object.
    EXPECT_EQ(movers[0]->note.Get(), mover->note.Get());
    EXPECT_EQ(movers[1]->note.Get(), made.get());
}
}  // namespace
