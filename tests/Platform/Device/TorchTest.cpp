// The torch: switched through its backend, refused where there is none, and never left lit by
// an owner that has gone.

#include "Platform/Device/Torch.h"

#include "support/PendariTest.h"

#include <gtest/gtest.h>

namespace {

class TorchTest : public PendariTest
{
protected:
    std::shared_ptr<platform::SimulatedTorch::State> install(bool present)
    {
        auto state = std::make_shared<platform::SimulatedTorch::State>();
        state->present = present;
        platform::Torch::setBackendFactory([state] { return std::make_unique<platform::SimulatedTorch>(state); });
        return state;
    }
    void TearDown() override
    {
        platform::Torch::setBackendFactory({});
        PendariTest::TearDown();
    }
};

} // namespace

TEST_F(TorchTest, SwitchesAndGoesOffWithItsOwner)
{
    auto state = install(true);
    {
        platform::Torch torch;
        ASSERT_TRUE(torch.hasTorch());
        EXPECT_TRUE(torch.setOn(true));
        EXPECT_TRUE(torch.isOn());
        EXPECT_TRUE(state->on);
        EXPECT_TRUE(torch.setOn(false));
        EXPECT_FALSE(state->on);
        EXPECT_TRUE(torch.setOn(true));
    }
    EXPECT_FALSE(state->on) << "the owner went and the light with it";
    EXPECT_EQ(state->switches, 4);

    // An owner that never lit it leaves another's light alone.
    state->on = true;
    { platform::Torch idle; }
    EXPECT_TRUE(state->on);
}

TEST_F(TorchTest, WithoutATorchNothingLightsAndTheStateStaysOff)
{
    auto state = install(false);
    platform::Torch torch;
    EXPECT_FALSE(torch.hasTorch());
    EXPECT_FALSE(torch.setOn(true));
    EXPECT_FALSE(torch.isOn());
    EXPECT_EQ(state->switches, 0);
}
