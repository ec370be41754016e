/*
 * Checks the path of a purchase from request to grant to finish, and what survives a restart. The
 * fixture plays the app: connect() registers callbacks that log each transaction, grant purchased
 * ones and finish them. Restarts are imitated by giving a new billing object the same store.
 * Callbacks arrive on a later scheduler turn, so tests advance the clock before checking.
 */
#include "runtime/LocalStore.h"
#include "runtime/StoreRegistry.h"
#include "runtime/services/DesktopBilling.h"
#include "runtime/services/RecordingBilling.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::BillingTransaction;
using rt::TransactionState;

// The fixture also asks for a product id that is not listed here, to see it left out of the reply.
const std::vector<rt::BillingProduct> CATALOGUE{{"gem100", "100 gems", "$0.99", "USD", 0.99},
                                                {"gem500", "500 gems", "$4.99", "USD", 4.99}};

/// A store binding as the game writes it: grants each purchased transaction, then finishes it.
class BillingTest : public rt::testing::RuntimeFixture {
protected:
    // Handing this store to one billing object after another carries transactions over from run to
    // run.
    rt::LocalStore& store() { return runtime().stores().open("billing-test"); }

    // The callback keeps a reference to billing and calls finish() on it, so the object must still
    // exist when transactions are delivered.
    template <class B> void connect(B& billing) {
        billing.connect({"gem100", "gem500", "unknown"},
                        {[this](const std::vector<rt::BillingProduct>& p) { products = p; },
                         [this, &billing](const BillingTransaction& t) {
                             // Logged before the state is looked at, so failures and cancellations
                             // are in the list too.
                             seen.push_back(t);
                             if (t.state == TransactionState::Purchased && finishGrants) {
                                 ++granted[t.productId];
                                 billing.finish(t.id);
                             }
                         }});
    }
    void nextTurn() { advance(1ms); }

    std::vector<rt::BillingProduct> products;
    std::vector<BillingTransaction> seen;
    std::map<std::string, int> granted;
    // When false, purchases are logged but neither granted nor finished, as if the app had ended
    // too early.
    bool finishGrants = true;
};

TEST_F(BillingTest, ProductsAreThoseTheStoreKnows) {
    rt::RecordingBilling billing(CATALOGUE, runtime().schedulerPtr());
    connect(billing);
    EXPECT_TRUE(products.empty());
    nextTurn();
    // Three ids were requested and two come back.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[1].priceText, "$4.99");
}

TEST_F(BillingTest, AnUnfinishedPurchaseIsReportedAgainNextRunAndGrantedOnce) {
    finishGrants = false;
    {
        rt::RecordingBilling firstRun(CATALOGUE, runtime().schedulerPtr(), &store());
        connect(firstRun);
        firstRun.purchase("gem500");
        firstRun.completePurchase();
        nextTurn();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].state, TransactionState::Purchased);
        // The app ends before the grant.
    }
    finishGrants = true;
    seen.clear();
    rt::RecordingBilling secondRun(CATALOGUE, runtime().schedulerPtr(), &store());
    // Connecting is enough to have the open purchase reported again; nothing is bought in this
    // run.
    connect(secondRun);
    connect(secondRun); // reconnecting in the same run reports nothing twice
    nextTurn();
    // The first run granted nothing, so a count of 1 means that the repeated report was delivered
    // exactly once.
    EXPECT_EQ(granted["gem500"], 1);
    EXPECT_TRUE(secondRun.unfinished().empty());

    rt::RecordingBilling thirdRun(CATALOGUE, runtime().schedulerPtr(), &store());
    seen.clear();
    connect(thirdRun);
    nextTurn();
    EXPECT_TRUE(seen.empty()) << "finished transactions never come back";
}

TEST_F(BillingTest, TransactionIdsStayUniqueAcrossRuns) {
    std::string firstId;
    {
        rt::RecordingBilling run(CATALOGUE, runtime().schedulerPtr(), &store());
        connect(run);
        run.purchase("gem100");
        run.completePurchase();
        nextTurn();
        firstId = seen.at(0).id;
    }
    rt::RecordingBilling run(CATALOGUE, runtime().schedulerPtr(), &store());
    connect(run);
    run.purchase("gem100");
    run.completePurchase();
    nextTurn();
    // The list is not cleared between the runs. Two entries mean that the finished first purchase
    // was not reported again, and the second entry belongs to the new run.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].id, firstId);
}

TEST_F(BillingTest, RefusalsAndCancellationsGrantNothing) {
    // Leaves the completed purchase open, which is what makes the last request fail.
    finishGrants = false;
    rt::RecordingBilling billing(CATALOGUE, runtime().schedulerPtr());
    billing.purchase("gem100"); // not connected
    connect(billing);
    billing.purchase("gem100");
    billing.purchase("gem500"); // one at a time
    billing.cancelPurchase();
    billing.purchase("gem100");
    billing.completePurchase();
    billing.purchase("gem100"); // the earlier one is not finished
    billing.completePurchase(); // nothing in progress: ignored
    nextTurn();

    std::vector<TransactionState> states;
    for (const auto& t : seen)
        states.push_back(t.state);
    // In order: not connected, gem500 while gem100 is in progress, gem100 cancelled, gem100
    // bought, gem100 again while the bought one is unfinished. The first failure is delivered
    // although the request came before connect().
    EXPECT_EQ(states, (std::vector<TransactionState>{TransactionState::Failed, TransactionState::Failed,
                                                     TransactionState::Cancelled, TransactionState::Purchased,
                                                     TransactionState::Failed}));
    EXPECT_EQ(billing.unfinished().size(), 1u);
    billing.finish(seen[3].id);
    // Finishing the same id twice, or an id that does not exist, must have no effect.
    billing.finish(seen[3].id);
    billing.finish("nonsense");
    EXPECT_TRUE(billing.unfinished().empty());
}

TEST_F(BillingTest, MalformedStoreContentIsSkipped) {
    // The first case has text where a list belongs. The second has a list of a number, a null, an
    // entry with a numeric id and an entry without a product. Only the third holds a complete
    // entry.
    const nlohmann::json cases[] = {
        {{"unfinished", "oops"}, {"next", -4}},
        {{"unfinished", {1, nullptr, {{"id", 5}}, {{"id", "T9"}}}}, {"next", "x"}},
        {{"unfinished", {{{"id", "T7"}, {"productId", "gem100"}}}}, {"next", 8}},
    };
    const std::size_t expected[] = {0, 0, 1};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        store().data() = cases[i];
        rt::RecordingBilling billing(CATALOGUE, runtime().schedulerPtr(), &store());
        // Checked without connecting, so the stored entries are already read when the object is
        // constructed.
        EXPECT_EQ(billing.unfinished().size(), expected[i]) << i;
    }
}

TEST_F(BillingTest, DesktopCardBuysWhenLeftAloneOrCancels) {
    rt::DesktopBilling billing(CATALOGUE, runtime().schedulerPtr(), nullptr);
    int cardChanges = 0;
    billing.setCardListener([&] { ++cardChanges; });
    connect(billing);
    billing.purchase("gem100");
    EXPECT_EQ(billing.card(), "gem100");
    // The card has to stay open for 2900 ms without buying and must have bought by 3100 ms.
    advance(2900ms);
    EXPECT_TRUE(seen.empty());
    advance(200ms);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(granted["gem100"], 1);

    // Possible only because the callback has already finished the first purchase.
    billing.purchase("gem500");
    billing.cancelCard();
    // Longer than the card's own time, so a purchase that still went through after the cancel
    // would be noticed.
    advance(5000ms);
    EXPECT_EQ(seen.back().state, TransactionState::Cancelled);
    EXPECT_EQ(granted["gem500"], 0);
    // Each of the two cards opened once and closed once.
    EXPECT_EQ(cardChanges, 4);

    // A product outside the catalogue fails on the next turn, without the card's waiting time.
    billing.purchase("not-in-catalogue");
    nextTurn();
    EXPECT_EQ(seen.back().state, TransactionState::Failed);
}

} // namespace
