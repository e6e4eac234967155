/*
 * Builds the cloud and AI settings page, tries out typed values against two online services and
 * stores them. The constructor fills the fields from ApiConfig and wires the buttons. A test reads
 * the fields directly, so it needs no save first and stores nothing; it runs from a guard flag
 * through an asynchronous request to a callback that frees the button again and writes the result
 * beside it. Saving hands the values to ApiConfig, checks that the preferences were written, and
 * only then announces success and asks to be closed.
 */
#include "settings/config_screen.h"

#include "app/app_context.h"
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/private_files.h"
#include "platform/secret_store.h"
#include "records/notices.h"
#include "services/app_services.h"
#include "settings/api_config.h"
#include "cloud/cloud_backup_status.h"
#include "cloud/cloud_sync.h"
#include "foundation/timestamp.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Shared by both connection tests. unreachableText spells this limit out as "5 seconds", so the
// two must change together.
constexpr int kTestTimeoutMs = 5000;

// Bold here means DemiBold. The callers in this file use 0.95 bold for captions and 0.85 muted for
// help, so text keeps its proportion to the base font.
ClampedLabel* text(const QString& t, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(t, 6, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

// The hint shows only while the field is empty and is never part of text(). Code that reads an
// emptied field gets an empty string, not the hint.
QLineEdit* field(const QString& name, const QString& value, const QString& hint) {
    auto* e = new QLineEdit(value);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setClearButtonEnabled(true);
    return e;
}

// A hidden key with an eye button that shows it.
void hideWithEye(QLineEdit* e) {
    e->setEchoMode(QLineEdit::Password);
    QAction* eye = e->addAction(QStringLiteral("👁"), QLineEdit::TrailingPosition);
    // The name is built from the field's own, so it must already be set: "configAiKey" gives
    // "configAiKeyEye".
    eye->setObjectName(e->objectName() + QStringLiteral("Eye"));
    eye->setToolTip(QStringLiteral("Show / hide"));
    // The field is also the connection's context object, so the lambda cannot run after the field
    // is gone. The current echo mode is the only state: each click flips whatever is set now.
    QObject::connect(eye, &QAction::triggered, e, [e] {
        e->setEchoMode(e->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
}

// Returns a box without a parent; the caller must add it to a layout, which then takes ownership.
// The layout in here makes the caption, the passed widget and the help text children of the box.
// Without help no label is added, so no empty gap is left below the field.
QWidget* labelled(const QString& label, QWidget* w, const QString& help = {}) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(text(label, 0.95, true));
    v->addWidget(w);
    if (!help.isEmpty()) v->addWidget(text(help, 0.85, false, true));
    return box;
}

// Only the result has a stretch factor, so it gets the remaining width and long messages can wrap
// there. While the spinner is hidden the layout gives it no room, and the result moves up to the
// button.
QWidget* buttonRow(QPushButton* button, SpinnerRing* spinner, QLabel* result) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(button);
    h->addWidget(spinner, 0, Qt::AlignVCenter);
    h->addWidget(result, 1);
    return row;
}

}  // namespace

QString ConfigScreen::unreachableText(const HttpResponse& r) {
    // Every error other than a timeout counts as a failed connection. The trailing space matters:
    // callers append their own sentence directly.
    return r.error == HttpResponse::Error::timeout ? QStringLiteral("No answer in 5 seconds. ")
                                                   : QStringLiteral("Could not connect. ");
}

// The checks run from setup to history, so a project that is not configured reads "Not set up"
// even when an older backup result is on record. Only the exact word "complete" counts as success;
// any other result is shown as it stands in the Danger tone.
std::pair<QString, PillTone> ConfigScreen::cloudBadge(bool configured, const CloudBackupStatus& last) {
    if (!configured) return {QStringLiteral("Firebase: Not set up"), PillTone::Neutral};
    if (last.result.isEmpty()) return {QStringLiteral("Firebase: No backup yet"), PillTone::Warning};
    const auto at = Timestamp::parse(last.at);
    // A time that cannot be parsed is shown as stored rather than dropped. A parsed one is
    // shortened to day/month and 24-hour time: 5 March, 14:07 becomes "5/3 14:07".
    const QString when = at ? at->toDateTime().toString(QStringLiteral("d/M HH:mm")) : last.at;
    if (last.result == QLatin1String("complete"))
        return {QStringLiteral("Firebase: Backed up ") + when, PillTone::Success};
    // With the result "partial" at that time, the badge reads "Firebase: Last backup partial (5/3
    // 14:07)".
    return {QStringLiteral("Firebase: Last backup ") + last.result + QStringLiteral(" (") + when + QLatin1Char(')'),
            PillTone::Danger};
}

// The colour is looked up on every paint and not cached, which is why a plain update() is enough
// when the theme changes.
void ConfigScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// The context is kept by reference and used again by the tests and by save(), so it must outlive
// the screen. Widgets are created without a parent here and get one when their layout is attached
// to a parent widget.
ConfigScreen::ConfigScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("ConfigScreen"));
    const ApiConfig& cfg = ctx.services.apiConfig();
    // Replaces the default host from the class. A later setFirestoreBase() wins, since testCloud
    // reads the member each time it runs.
    firestoreBase_ = cfg.cloudStoreUrl();

    // The header card: the logo and three badges with the live states: the
    // local database, the cloud backup (set up or not, the last backup's time
    // and result) and the spoken-entry engine (offline rules always work).
    auto* header = new QWidget;
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->setSpacing(12);
    hh->addWidget(new BrandLogo(40), 0, Qt::AlignVCenter);
    hh->addWidget(new StatusPill(QStringLiteral("SQLite: Active"), PillTone::Success), 0, Qt::AlignVCenter);
    // Configuration and last status are read once, while the header is built; nothing in this
    // class sets the badge again afterwards.
    const auto [cloudText, cloudTone] = cloudBadge(ctx.services.cloud().isConfigured(), CloudBackupStatus::load());
    auto* cloudPill = new StatusPill(cloudText, cloudTone);
    cloudPill->setObjectName(QStringLiteral("configCloudBadge"));
    hh->addWidget(cloudPill, 0, Qt::AlignVCenter);
    // Depends on the stored key, not on the text in the field. Both wordings use the Success tone
    // because the key is optional.
    hh->addWidget(new StatusPill(cfg.hasGroqKey() ? QStringLiteral("Voice NLP: Groq + offline")
                                                  : QStringLiteral("Voice NLP: Offline rules"),
                                 PillTone::Success),
                  0, Qt::AlignVCenter);
    hh->addStretch(1);

    // Where the keys are kept.
    const bool systemStore = Platform::secrets().isSystemStore();
    // One flag picks the wording, the tone and the glyph, so the three cannot contradict each
    // other.
    storeNote_ = new InlineAlert(
        systemStore ? QStringLiteral("Keys aapke computer ke credential store mein surakshit rakhi jaati hain.")
                    : QStringLiteral("Is computer par koi credential store nahi mila: keys sirf aapke user ke liye "
                                     "padhne layak settings file mein rakhi jaati hain."),
        systemStore ? PillTone::Success : PillTone::Warning,
        InlineAlert::glyphFor(systemStore ? PillTone::Success : PillTone::Warning));
    storeNote_->setObjectName(QStringLiteral("configStoreNote"));

    // The AI engine.
    aiKey_ = field(QStringLiteral("configAiKey"), cfg.groqKey(), QStringLiteral("gsk_..."));
    hideWithEye(aiKey_);
    testAi_ = new QPushButton(QStringLiteral("Test Connection"));
    testAi_->setObjectName(QStringLiteral("configTestAi"));
    testAi_->setProperty("tjxVariant", QStringLiteral("tonal"));
    aiSpinner_ = new SpinnerRing(nullptr, 20);
    // Hidden explicitly, because Qt otherwise shows a child together with its parent and the
    // spinner would be visible before any test.
    aiSpinner_->hide();
    aiResult_ = new QLabel;
    aiResult_->setObjectName(QStringLiteral("configAiResult"));
    aiResult_->setWordWrap(true);
    connect(testAi_, &QPushButton::clicked, this, &ConfigScreen::testAi);
    auto* ai = new QWidget;
    auto* av = new QVBoxLayout(ai);
    av->setContentsMargins(0, 0, 0, 0);
    av->setSpacing(10);
    av->addWidget(text(QStringLiteral("Tijorix features a dual-engine architecture: an ultra-fast offline Indian NLP "
                                      "rule engine for zero-latency operations, and Groq Cloud LLM for advanced "
                                      "conversational AI.")));
    av->addWidget(labelled(QStringLiteral("Groq Cloud API Key (Optional)"), aiKey_,
                           QStringLiteral("Free key console.groq.com se milti hai. Bina key ke offline NLP chalta "
                                          "rahta hai.")));
    av->addWidget(buttonRow(testAi_, aiSpinner_, aiResult_));

    // The cloud.
    project_ = field(QStringLiteral("configProject"), cfg.firebaseProject(), ApiConfig::defaultFirebaseProject());
    cloudKey_ = field(QStringLiteral("configCloudKey"), cfg.firebaseApiKey(), QStringLiteral("AIza..."));
    hideWithEye(cloudKey_);
    testCloud_ = new QPushButton(QStringLiteral("Test Cloud Sync"));
    testCloud_->setObjectName(QStringLiteral("configTestCloud"));
    testCloud_->setProperty("tjxVariant", QStringLiteral("tonal"));
    cloudSpinner_ = new SpinnerRing(nullptr, 20);
    cloudSpinner_->hide();
    cloudResult_ = new QLabel;
    cloudResult_->setObjectName(QStringLiteral("configCloudResult"));
    cloudResult_->setWordWrap(true);
    connect(testCloud_, &QPushButton::clicked, this, &ConfigScreen::testCloud);
    auto* cloud = new QWidget;
    auto* cv = new QVBoxLayout(cloud);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(10);
    cv->addWidget(text(QStringLiteral("Synchronizes bills, customers, udhaar ledger, and inventory seamlessly between "
                                      "device SQLite and Google Cloud Firestore.")));
    cv->addWidget(labelled(QStringLiteral("Firebase Project ID"), project_));
    cv->addWidget(labelled(QStringLiteral("Firebase Web API Key (Optional)"), cloudKey_,
                           QStringLiteral("Optional if Firestore Security Rules are open for test/authenticated "
                                          "users.")));
    cv->addWidget(buttonRow(testCloud_, cloudSpinner_, cloudResult_));

    // The local database.
    auto* local = new QWidget;
    auto* lv = new QVBoxLayout(local);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(6);
    lv->addWidget(text(QStringLiteral("Your store data is always written first to local SQLite. Even with zero "
                                      "internet connectivity or cloud server outages, your sales, udhaar khata, and "
                                      "Bluetooth thermal printing work uninterrupted.")));
    lv->addWidget(text(QStringLiteral("✓ ACID-compliant SQLite v3 Engine Active"), 0.95, true));
    lv->addWidget(text(QStringLiteral("✓ Zero Latency Local Storage & Cache"), 0.95, true));

    // Empty and hidden until save() gives it a tone and a text; both outcomes of a save use this
    // one alert.
    notice_ = new InlineAlert({}, PillTone::Success, InlineAlert::glyphFor(PillTone::Success));
    notice_->setObjectName(QStringLiteral("configNotice"));
    notice_->hide();

    // "&&": a single "&" would be taken for a keyboard mnemonic.
    auto* saveAndGo = new QPushButton(QStringLiteral("Save && Continue to Store"));
    saveAndGo->setObjectName(QStringLiteral("configSaveContinue"));
    saveAndGo->setProperty("tjxVariant", QStringLiteral("primary"));
    connect(saveAndGo, &QPushButton::clicked, this, [this] { save(); });

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(12);
    // First in the body, because a save covers several cards and its message belongs to none of
    // them.
    bv->addWidget(notice_);
    bv->addWidget(new SectionCard(QStringLiteral("Tijorix Cloud & AI Hub"),
                                  QStringLiteral("Realtime Hybrid Architecture (Offline + Cloud)"), nullptr, header));
    bv->addWidget(storeNote_);
    bv->addWidget(new SectionCard(QStringLiteral("Voice AI & Groq LLM Engine"),
                                  QStringLiteral("Voice-to-khata & AI Sahayak Kirana Consultant"), nullptr, ai));
    bv->addWidget(new SectionCard(QStringLiteral("Google Cloud Firebase Sync"),
                                  QStringLiteral("Real-time multi-device database synchronization"), nullptr, cloud));
    bv->addWidget(new SectionCard(QStringLiteral("Local SQLite Database Core"),
                                  QStringLiteral("100% Offline-First Local Data Persistence"), nullptr, local));
    bv->addWidget(saveAndGo);

    auto* saveAction = new QPushButton(QStringLiteral("Save"));
    saveAction->setObjectName(QStringLiteral("configSave"));
    saveAction->setProperty("tjxVariant", QStringLiteral("primary"));
    // Same action as the button at the foot of the page. The returned bool can be ignored because
    // save() reports a failure itself through the notice.
    connect(saveAction, &QPushButton::clicked, this, [this] { save(); });
    auto* appBar = new FeatureAppBar(title(), {}, {saveAction});
    connect(appBar, &FeatureAppBar::backRequested, this, &ConfigScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    // The bar is outside the page body, and the stretch of 1 gives the body all the height the bar
    // leaves.
    page->addWidget(new PageBody(body, false), 1);
    // With this screen as the context, the connection ends with it, even though the theme provider
    // lives on in the context.
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] { update(); });
}

// A failed test is orange, not red. The outcome is also stored as the dynamic property "good", so
// it can be read without comparing colours.
void ConfigScreen::showResult(QLabel* label, const QString& t, bool good) {
    label->setText(t);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, good ? alertcolors::green() : alertcolors::orange());
    label->setPalette(pal);
    label->setProperty("good", good);
}

void ConfigScreen::testAi() {
    // The disabled button stops a second click, but this method is public and can also be called
    // directly, so the flag is what keeps it to one request at a time.
    if (testingAi_) return;
    const QString key = aiKey_->text().trimmed();
    // Working without a key is a valid setup, so this counts as a good result and no request is
    // sent.
    if (key.isEmpty()) {
        showResult(aiResult_, QStringLiteral("Offline Smart NLP Mode active. (Groq key optional)"), true);
        return;
    }
    testingAi_ = true;
    testAi_->setEnabled(false);
    aiSpinner_->show();
    aiResult_->clear();
    HttpClient::Request request;
    request.method = "POST";
    request.url = ctx_.services.apiConfig().chatCompletionsUrl();
    request.headers = {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + key.toUtf8()}};
    // A real chat request, so it exercises the key and the model together; the one-word prompt and
    // the limit of five tokens keep it small.
    request.body = R"({"model":"llama-3.3-70b-versatile","messages":[{"role":"user","content":"ping"}],"max_tokens":5})";
    request.timeoutMs = kTestTimeoutMs;
    request.expectJson = false;
    // The answer can arrive after the screen was closed and deleted. QPointer turns null then, and
    // the callback leaves before touching a widget.
    QPointer<ConfigScreen> self(this);
    HttpClient::forThisThread().send(request, [self](const HttpResponse& r) {
        if (!self) return;
        // Reset before the answer is judged, so every outcome allows another try.
        self->testingAi_ = false;
        self->testAi_->setEnabled(true);
        self->aiSpinner_->hide();
        // Three outcomes: a 200 that is also ok() is a pass; another answer, such as 401, shows
        // its number; no answer at all shows the connection error.
        if (r.status == 200 && r.ok())
            self->showResult(self->aiResult_, QStringLiteral("Groq Cloud LLM Connected (200 OK)"), true);
        else if (r.answered())
            self->showResult(self->aiResult_,
                             QStringLiteral("Groq returned %1. Offline NLP active.").arg(r.status), false);
        else  // no answer at all: a failed test, whatever still works offline
            self->showResult(self->aiResult_, unreachableText(r) + QStringLiteral("Offline NLP Engine active. Voice works locally."),
                             false);
    });
}

void ConfigScreen::testCloud() {
    if (testingCloud_) return;
    const QString project = project_->text().trimmed();
    // Unlike the optional AI key, the id is needed to build the address, so an empty one is a
    // failed test.
    if (project.isEmpty()) {
        showResult(cloudResult_, QStringLiteral("Project ID khali hai."), false);
        return;
    }
    testingCloud_ = true;
    testCloud_->setEnabled(false);
    cloudSpinner_->show();
    cloudResult_->clear();
    // Encoding keeps the typed id inside its segment: "a/b" goes out as "a%2Fb" and cannot add a
    // level to the path.
    HttpClient::Request request;
    // The id is typed by the owner: one path segment, encoded.
    request.url = QUrl(firestoreBase_ + QStringLiteral("/v1/projects/") +
                       QString::fromLatin1(QUrl::toPercentEncoding(project)) +
                       QStringLiteral("/databases/(default)/documents"));
    request.timeoutMs = kTestTimeoutMs;
    request.expectJson = false;
    QPointer<ConfigScreen> self(this);
    HttpClient::forThisThread().send(request, [self](const HttpResponse& r) {
        if (!self) return;
        self->testingCloud_ = false;
        self->testCloud_->setEnabled(true);
        self->cloudSpinner_->hide();
        // This test asks whether the endpoint answers, not whether the data may be read. A refusal
        // (403) or an unknown path (404) still comes from a server that was reached, so both count
        // as good.
        if (r.status == 200 || r.status == 403 || r.status == 404)
            self->showResult(self->cloudResult_,
                             QStringLiteral("Firebase Firestore endpoint reachable (%1)").arg(r.status), true);
        else if (r.answered())
            self->showResult(self->cloudResult_, QStringLiteral("Firestore returned HTTP %1").arg(r.status), false);
        else
            self->showResult(self->cloudResult_,
                             unreachableText(r) + QStringLiteral("Local SQLite Database active (100% offline safe)"),
                             false);
    });
}

bool ConfigScreen::save() {
    ApiConfig& cfg = ctx_.services.apiConfig();
    try {
        cfg.setGroqKey(aiKey_->text());
        cfg.setFirebaseConfig(project_->text(), cloudKey_->text());
        // Must follow both setters so that the check covers what they wrote. An exception from any
        // of the three calls ends in the same handler, which leaves the page open with the fields
        // untouched.
        Platform::prefs().checkWritten();
    } catch (const std::exception& e) {
        // Kept in memory for this run; said plainly that it is not stored.
        notice_->setTone(PillTone::Danger);
        notice_->setText(QStringLiteral("Settings save nahi ho payi: ") + QString::fromUtf8(e.what()));
        notice_->show();
        return false;
    }
    // Shows the id as the configuration now holds it, in place of the raw typed text.
    project_->setText(cfg.firebaseProject());
    AppAlert a;
    a.title = QStringLiteral("Configuration Saved");
    a.message = QStringLiteral("Backend settings & Cloud Sync updated successfully");
    a.color = alertcolors::green();
    a.tag = QStringLiteral("Saved");
    // Goes through the application state rather than a widget of this page, so the message does
    // not depend on the page staying open.
    ctx_.state.triggerAlert(a);
    notice_->setTone(PillTone::Success);
    notice_->setText(savedText());
    notice_->show();
    // Keep this last: a connected slot may close the screen, and no member is used after it.
    Q_EMIT closeRequested();
    return true;
}

}  // namespace tijorix::ui
