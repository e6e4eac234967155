// The notifications sheet's rows are buttons holding a title and a subtitle;
// with the application's style sheet applied they keep their own height, so
// the two lines never overlap.

#include "screen_test.h"
#include "shell/notifications_sheet.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace tijorix::testing {
namespace {

// Applies the application-wide style sheet for one test.
struct AppStyle {
    explicit AppStyle(bool dark) { ui::AppTheme::apply(*qApp, dark); }
    ~AppStyle() { qApp->setStyleSheet(QString()); }
};

class NotificationsSheetTest : public ui::testing::ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NotificationsSheetTest, RowsKeepTheirHeightUnderTheAppStyle) {
    AppStyle style(GetParam());
    ensureBusiness();
    addCustomer(QStringLiteral("Ramesh"), 500);
    QWidget host;
    show(host, 420, 860);
    ui::NotificationsSheet sheet(state(), &host);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QApplication::processEvents();

    int rows = 0;
    for (QPushButton* row : sheet.findChildren<QPushButton*>()) {
        if (!row->layout()) continue;
        ++rows;
        SCOPED_TRACE(rows);
        EXPECT_GE(row->height(), row->layout()->minimumSize().height());
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 3);  // icon, title, subtitle
        const QRect title = labels[1]->geometry();
        const QRect subtitle = labels[2]->geometry();
        EXPECT_GE(subtitle.top(), title.bottom()) << "title and subtitle overlap";
        EXPECT_GE(title.height(), labels[1]->sizeHint().height());
        EXPECT_GE(subtitle.height(), labels[2]->sizeHint().height());
    }
    EXPECT_EQ(rows, 3);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, NotificationsSheetTest, ::testing::Bool());

}  // namespace
}  // namespace tijorix::testing
