#include "session.h"

#include "row_json.h"

#include "cloud/cloud_sync.h"
#include "db/db_service.h"
#include "platform/platform.h"
#include "settings/api_config.h"

namespace tijorix::cli {

Session::Session(AppServices& services) : services(services) {
    Platform::setTts(speech);
    services.apiConfig().init();
    services.cloud().restoreSession();
    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    state = std::make_unique<AppState>(services, o);
    QObject::connect(state.get(), &AppState::alertRaised, state.get(), [this](const AppAlert& a) { alerts << a; });
    // Surface a database that cannot be opened as a failure of the command
    // instead of an empty shop.
    services.db().open();
    state->_loadInitialState();
    // A shop that could not be read (a damaged page, an unreadable table) is
    // a failure of the command, never an empty list.
    if (const std::exception_ptr failed = state->loadError()) std::rethrow_exception(failed);
}

const Business& Session::business() {
    if (!state->business())
        throw Failure(QStringLiteral("no business is set up in this data folder (use: business set --name N)"));
    return *state->business();
}

Customer Session::customer(const QString& id) {
    for (const Customer& c : state->customers())
        if (c.id == id) return c;
    throw Failure(QStringLiteral("no customer with id ") + id);
}

Supplier Session::supplier(const QString& id) {
    for (const Supplier& s : state->suppliers())
        if (s.id == id) return s;
    throw Failure(QStringLiteral("no supplier with id ") + id);
}

OrderedJson Session::feedback() const {
    OrderedJson a = OrderedJson::array();
    for (const AppAlert& al : alerts) a.append(toJson(al));
    return a;
}

OrderedJson Session::spoken() const {
    OrderedJson a = OrderedJson::array();
    for (const QString& s : speech->said) a.append(s);
    return a;
}

}  // namespace tijorix::cli
