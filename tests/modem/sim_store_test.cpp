// The SIM store: slots outside 0..9 are never touched, and listing and deleting on the line hold
// up against messages being added from another thread at the same time.
#include "modemResponder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

using modem::ModemResponder;
using modem::SimStore;

namespace {

TEST(SimStore, slotsOutsideTheCardAreRefused) {
    SimStore sim;
    for (int slot : {-1, 10, 1000}) {
        EXPECT_FALSE(sim.put(slot, "1", "x")) << slot;
        EXPECT_FALSE(sim.remove(slot)) << slot;
        EXPECT_TRUE(sim.at(slot).empty) << slot;
    }
    for (const auto& m : sim.snapshot())
        EXPECT_TRUE(m.empty);
}

TEST(SimStore, firstFreeSlotIsReusedAndAFullCardSaysSo) {
    SimStore sim;
    for (int i = 0; i < SimStore::Slots; ++i)
        EXPECT_EQ(sim.putFirstFree("1", std::to_string(i)), i);
    EXPECT_EQ(sim.putFirstFree("1", "eleventh"), -1);
    EXPECT_TRUE(sim.remove(0));
    EXPECT_EQ(sim.putFirstFree("2", "again"), 0);
    EXPECT_EQ(sim.at(0).text, "again");
    EXPECT_EQ(sim.at(0).phone, "2");
}

// The line lists and deletes while another thread fills slots, as the window does. Every listed
// message must be whole: its phone and text were written together.
TEST(SimStore, listingAndDeletingAgainstAdding) {
    SimStore sim;
    std::atomic<bool> done{false};
    std::thread adder([&] {
        for (int k = 0; !done; ++k)
            sim.putFirstFree("P" + std::to_string(k), "T" + std::to_string(k) + std::string(100, 'x'));
    });
    ModemResponder responder(sim);
    responder.feed("ATE0\r");
    const std::regex entry(R"re(\+CMGL: (\d),"REC UNREAD","P(\d+)",\r\nT(\d+)x{100})re");
    int listed = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string out = responder.feed("AT+CMGL\r");
        for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it) {
            EXPECT_EQ((*it)[2], (*it)[3]) << out;
            ++listed;
        }
        responder.feed("AT+CMGD=" + std::to_string(round % SimStore::Slots) + "\r");
    }
    done = true;
    adder.join();
    EXPECT_GT(listed, 0);
}

} // namespace
