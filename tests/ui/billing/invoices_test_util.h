#pragma once

#include "app/app_context.h"
#include "platform/platform.h"
#include "platform/printer_channel.h"
#include "billing/invoice_delegate.h"
#include "billing/invoice_form_tab.h"
#include "billing/invoices_model.h"
#include "components/search_filter_model.h"
#include "billing/invoice_register_tab.h"
#include "billing/invoices_screen.h"
#include "sectors/sector_service.h"
#include "devices/thermal_printer_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTableView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

namespace tijorix::testing {

// A receipt-printer bridge that answers as scripted and records the calls.
class FakePrinterChannel final : public PrinterChannel {
public:
    QVariantList printers;  // maps with "name" and "address"
    bool printResult = true;
    QStringList calls;
    QString name() const override { return QStringLiteral("in.tijorix.app/printer"); }
    std::optional<QVariant> invoke(const QString& method, const QVariantMap&, QString*) override {
        calls << method;
        if (method == QLatin1String("getPairedPrinters")) return QVariant(printers);
        if (method == QLatin1String("printRawBytes")) return QVariant(printResult);
        return std::nullopt;
    }
};

// The invoicing screen over a fresh shop: shares are recorded, the printer
// bridge is a fake, the clock stands at 2026-03-15 10:30 (financial year
// 25-26).
class InvoicesTest : public AppStateTest {
protected:
    InvoicesTest()
        : share(std::make_shared<RecordingShareService>()), printer(std::make_shared<FakePrinterChannel>()),
          ctx{state(), locale, theme, prefs, env.services().sectors(), env.services()} {
        Platform::setShare(share);
        Platform::setUrlLauncher(std::make_shared<RecordingUrlLauncher>());
        env.services().printer().setChannel(printer);
    }
    ~InvoicesTest() override {
        screen.reset();
    }

    Business openShop(const QString& stateCode = QStringLiteral("27")) {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana Store");
        d.gstin = QStringLiteral("27ABCDE1234F1Z5");
        d.phone = QStringLiteral("9822045678");
        d.address = QStringLiteral("Paud Road, Kothrud, Pune");
        d.stateCode = stateCode;
        return state().ensureBusiness(d);
    }

    // The shop's first invoice, ₹118 without lines, as the register lists it.
    static Invoice storedInvoice(const Business& biz, const QString& customer = {}) {
        Invoice inv;
        inv.id = QStringLiteral("inv_1");
        inv.businessId = biz.id;
        inv.invoiceNo = QStringLiteral("25-26/0001");
        if (!customer.isEmpty()) inv.customerName = customer;
        inv.invoiceDate = Platform::clock().now();
        inv.total = 118;
        return inv;
    }

    ui::InvoicesScreen& show(int width = 1280, int height = 900, bool embedded = true) {
        screen = std::make_unique<ui::InvoicesScreen>(ctx, embedded);
        ui::testing::showAt(*screen, width, height);
        return *screen;
    }
    ui::InvoiceFormTab& form() { return *screen->form(); }
    ui::InvoiceRegisterTab& reg() { return *screen->registerTab(); }

    void openTab(int tab) {
        QTabBar* bar = screen->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
    }
    // Types into a field: key by key for plain ASCII, otherwise as one
    // insertion (as an input method would), which QTest cannot press.
    static void type(QLineEdit* field, const QString& text) {
        field->clear();
        if (text.isEmpty()) return;
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 0x7f && c.unicode() >= 0x20;
        if (ascii) QTest::keyClicks(field, text);
        else field->insert(text);
    }
    void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types one line into the form and presses "Add item to bill".
    void addLine(const QString& item, const QString& qty, const QString& rate, const QString& gst) {
        type(form().itemField(), item);
        type(form().qtyField(), qty);
        type(form().rateField(), rate);
        type(form().gstField(), gst);
        click(form().addButton());
    }
    // Presses the generate button and waits until the generation is over.
    void generateAndWait() {
        click(form().generateButton());
        for (int i = 0; i < 200 && form().isGenerating(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().isGenerating());
    }

    // The register as shown: its number of rows, the texts of a row's columns.
    int registerRows() { return reg().shownModel()->rowCount(); }
    QStringList registerRow(int row) {
        QStringList out;
        for (int c = 0; c < ui::InvoicesModel::ColumnCount; ++c)
            out << reg().shownModel()->index(row, c).data().toString();
        return out;
    }
    QVariant registerData(int row, int role) { return reg().shownModel()->index(row, 0).data(role); }
    // Where a row's button is drawn in the open view (table or cards); empty when it has none.
    QRect registerAction(int row, ui::InvoiceDelegate::Action a) {
        const bool table = reg().showsTable();
        QAbstractItemView* view = table ? static_cast<QAbstractItemView*>(reg().table()) : reg().cardView();
        const QModelIndex index = reg().shownModel()->index(row, table ? int(ui::InvoicesModel::ActionsColumn) : 0);
        auto* delegate = table ? reg().tableDelegate() : reg().cardDelegate();
        return delegate->actionRect(index, view->visualRect(index), a);
    }
    void clickRegisterAction(int row, ui::InvoiceDelegate::Action a) {
        const QRect r = registerAction(row, a);
        ASSERT_FALSE(r.isEmpty());
        QWidget* viewport = reg().showsTable() ? reg().table()->viewport() : reg().cardView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // The actions menu a card's ⋮ button opens.
    QMenu* openCardMenu(int row) {
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
        clickRegisterAction(row, ui::InvoiceDelegate::Action::Menu);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    std::shared_ptr<RecordingShareService> share;
    std::shared_ptr<FakePrinterChannel> printer;
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    ui::AppContext ctx;
    std::unique_ptr<ui::InvoicesScreen> screen;
};

}  // namespace tijorix::testing
