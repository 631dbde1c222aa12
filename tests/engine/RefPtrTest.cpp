/*
 * Checks shared ownership by reading the reference count and by counting destructor calls in a
 * probe object.
 */
#include <gtest/gtest.h>

#include "engine/RefPtr.h"

namespace {

class Probe : public eng::Ref {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }

private:
    int* deaths_;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

}  // namespace

TEST(RefPtr, ObjectLivesAsLongAsAnyHandle) {
    int deaths = 0;
    eng::RefPtr<Probe> a = eng::makeRef<Probe>(&deaths);
    EXPECT_EQ(a->getReferenceCount(), 1);
    {
        eng::RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2);
        // A move hands the reference over instead of adding one, so b ends up empty and the count
        // stays at 2.
        eng::RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->getReferenceCount(), 2);
    }
    EXPECT_EQ(deaths, 0);
    a = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, CastKeepsOwnershipAndYieldsEmptyOnMismatch) {
    int deaths = 0;
    eng::RefPtr<Probe> base = eng::makeRef<DerivedProbe>(&deaths);
    eng::RefPtr<DerivedProbe> derived = base.cast<DerivedProbe>();
    ASSERT_TRUE(derived);
    EXPECT_EQ(base->getReferenceCount(), 2);
    eng::RefPtr<Probe> plain = eng::makeRef<Probe>(&deaths);
    // A failed cast gives an empty handle and leaves plain as the owner of its object.
    EXPECT_FALSE(plain.cast<DerivedProbe>());
    base = nullptr;
    // Base and derived share one object, which dies only here; plain accounts for the second
    // death.
    derived = nullptr;
    plain = nullptr;
    EXPECT_EQ(deaths, 2);
}
