// The ONDC seller catalogue screen: its list and search, the JSON it shares
// and copies (every item, whatever the search), the demo broadcast, the
// profile details it asks for, and never a word that the shop is live.

#include "ondc/ondc_catalog_screen.h"
#include "components/clamped_label.h"
#include "components/inline_alert.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "support/fakes.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace tijorix::ui::testing {
namespace {

// Sets up a business with three items that differ where the tests need it: one has an HSN code to
// search by, and that same one has no stock but must still be listed and exported.
class OndcScreenTest : public ScreenTest {
protected:
    OndcScreenTest() : share(std::make_shared<tijorix::testing::RecordingShareService>()) {
        Platform::setShare(share);
        ensureBusiness();
        addItem(QStringLiteral("Fortune Tel 1L"), 12, 150);
        // The returned item is given its code and saved again. That updates the item and adds no
        // fourth, as the title with three products shows.
        Item atta = addItem(QStringLiteral("Aashirvaad Atta 5kg"), 0, 245);
        atta.hsn = QStringLiteral("1101");
        state().saveItem(atta);
        addItem(QStringLiteral("Veg Momos"), 4, 90);
    }
    // Every text the screen shows, wherever it is drawn.
    static QStringList shownTexts(QWidget* root) {
        // Each kind of widget is asked for its own text, since labels, pills, tiles and alerts do
        // not share one text method. Hidden widgets are left out, because only what the owner can
        // see counts.
        QStringList out;
        for (auto* l : root->findChildren<QLabel*>()) if (l->isVisible()) out << l->text();
        for (auto* l : root->findChildren<ClampedLabel*>()) if (l->isVisible()) out << l->text();
        for (auto* b : root->findChildren<QAbstractButton*>()) if (b->isVisible()) out << b->text() << b->toolTip();
        for (auto* p : root->findChildren<StatusPill*>()) if (p->isVisible()) out << p->text();
        for (auto* t : root->findChildren<StatTile*>()) if (t->isVisible()) out << t->label() << t->value();
        for (auto* a : root->findChildren<InlineAlert*>()) if (a->isVisible()) out << a->text();
        return out;
    }
    std::shared_ptr<tijorix::testing::RecordingShareService> share;
};

TEST_F(OndcScreenTest, ListsSearchesAndSharesTheWholeCatalogue) {
    OndcCatalogScreen s(ctx);
    show(s, 1280, 720);
    EXPECT_EQ(s.listTitle(), QStringLiteral("Store Catalog (3 Products)"));

    struct Search {
        const char* typed;
        int listed;
    };
    // The cases cover a name in other letter case, an HSN code, part of a name, no match, and an
    // empty search that brings all three items back.
    for (const Search& c : {Search{"TEL", 1}, Search{"1101", 1}, Search{"momos", 1}, Search{"zzz", 0}, Search{"", 3}}) {
        s.searchField()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(s.listedCount(), c.listed) << c.typed;
    }
    // The search is left without a match on purpose, so that the export below has to ignore it to
    // contain three items.
    s.searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(s.listTitle(), QStringLiteral("Store Catalog (0 Products)"));
    EXPECT_TRUE(shownTexts(&s).join(u'\n').contains(QStringLiteral("No items match your query")));

    // The JSON covers every item whatever the search.
    click(s.exportButton());
    ASSERT_EQ(share->texts.size(), 1);
    const QJsonObject root = QJsonDocument::fromJson(share->texts.first().toUtf8()).object();
    // A missing key or an empty array gives an empty value at each step here, so a wrong structure
    // ends in a size of 0 and a failed check, not a crash.
    EXPECT_EQ(root["message"]["catalog"]["bpp/providers"].toArray().at(0)["items"].toArray().size(), 3);

    click(s.previewButton());
    ASSERT_NE(s.previewDialog(), nullptr);
    click(button<QPushButton>(s.previewDialog(), QStringLiteral("Copy JSON")));
    // Copying also closes the preview, which is waited for because it need not be gone when the
    // click returns.
    ASSERT_TRUE(waitFor([&] { return s.previewDialog() == nullptr; }));
    EXPECT_TRUE(Platform::clipboard().text().contains(QStringLiteral("\"Veg Momos\"")));
    EXPECT_EQ(s.noticeText(), QStringLiteral("✓ ONDC JSON copied to clipboard!"));
}

TEST_F(OndcScreenTest, NeverSaysTheShopIsLiveAndAsksForTheMissingProfileDetails) {
    OndcCatalogScreen s(ctx);
    show(s, 420, 860);
    // The word boundaries let "Delivery" pass, which contains the letters "live", while "LIVE" on
    // its own is caught in any letter case.
    static const QRegularExpression live(QStringLiteral("\\blive\\b"), QRegularExpression::CaseInsensitiveOption);
    // The stage is passed in so that a failure tells when the word appeared.
    auto noLiveClaim = [&](const char* when) {
        for (const QString& t : shownTexts(&s)) EXPECT_FALSE(live.match(t).hasMatch()) << when << ": " << t.toStdString();
    };
    EXPECT_EQ(s.statusText(), OndcCatalogScreen::draftStatusText());
    EXPECT_TRUE(s.profileGapText().contains(QStringLiteral("City, PIN code")));
    noLiveClaim("on opening");

    click(s.broadcastButton());
    // The broadcast is under way as soon as the click returns and ends later. Meanwhile the button
    // is disabled, so a second one can't be started with it.
    EXPECT_TRUE(s.isBroadcasting());
    EXPECT_EQ(s.broadcastButton()->text(), QStringLiteral("Preparing…"));
    EXPECT_FALSE(s.broadcastButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !s.isBroadcasting(); }));
    EXPECT_TRUE(s.noticeText().startsWith(QStringLiteral("Demo: catalog JSON prepared on-device (no network broadcast")));
    noLiveClaim("after the demo broadcast");

    // Once the profile has every detail the catalogue names, nothing is asked.
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana");
    // Passing the current id directs the details to the business already open.
    d.businessId = state().businessId();
    d.address = QStringLiteral("Shop 4, Paud Road");
    d.phone = QStringLiteral("9822012345");
    d.city = QStringLiteral("Pune");
    d.pinCode = QStringLiteral("411038");
    d.fssaiNo = QStringLiteral("11521999000123");
    state().ensureBusiness(d);
    // The same screen object is asked again, so the gap text has to follow the changed profile
    // without reopening.
    EXPECT_TRUE(s.profileGapText().isEmpty());
    const QByteArray json = s.catalogJson();
    // The raw text is searched with a space after the colon, so JSON written in compact form would
    // fail here even with the right values.
    EXPECT_TRUE(json.contains("\"area_code\": \"411038\""));
    EXPECT_TRUE(json.contains("\"value\": \"11521999000123\""));
}

}  // namespace
}  // namespace tijorix::ui::testing
