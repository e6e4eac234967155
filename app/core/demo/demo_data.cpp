#include "demo/demo_data.h"

#include "foundation/string_lists.h"

#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/party.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "foundation/ids.h"
#include "foundation/money.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tijorix {

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;
constexpr qint64 kShopOpens = 8 * 3600 * kMicrosPerSecond;              // 08:00
constexpr qint64 kShopHours = (13 * 3600 + 30 * 60) * kMicrosPerSecond;  // until 21:30

// Draws from a seeded Mersenne twister with plain arithmetic (no standard
// distributions), so a seed gives the same shop with every standard library.
class Rng {
public:
    explicit Rng(quint64 seed) : g_(seed) {}
    // Inclusive range.
    qint64 range(qint64 lo, qint64 hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<qint64>(g_() % static_cast<quint64>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(g_() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(range(0, static_cast<qint64>(v.size()) - 1))];
    }

private:
    std::mt19937_64 g_;
};

struct CatalogueItem {
    const char* name;
    const char* hsn;
    const char* unit;
    double rate;
    double purchaseRate;
    double gstRate;
};

// A neighbourhood kirana store's shelf.
const std::vector<CatalogueItem>& catalogue() {
    static const std::vector<CatalogueItem> items{
        {"Tata Salt 1kg", "2501", "pkt", 28, 24, 0},
        {"Aashirvaad Atta 5kg", "1101", "pkt", 285, 255, 5},
        {"India Gate Basmati Rice 1kg", "1006", "kg", 145, 125, 5},
        {"Sona Masoori Rice 25kg", "1006", "bag", 1350, 1220, 5},
        {"Toor Dal 1kg", "0713", "kg", 165, 148, 5},
        {"Moong Dal 1kg", "0713", "kg", 135, 118, 5},
        {"Chana Dal 1kg", "0713", "kg", 95, 82, 5},
        {"Masoor Dal 1kg", "0713", "kg", 110, 96, 5},
        {"Sugar 1kg", "1701", "kg", 46, 41, 5},
        {"Fortune Sunflower Oil 1L", "1512", "ltr", 155, 138, 5},
        {"Saffola Gold Oil 1L", "1512", "ltr", 195, 174, 5},
        {"Dhara Mustard Oil 1L", "1514", "ltr", 170, 152, 5},
        {"Amul Ghee 1L", "0405", "ltr", 650, 595, 12},
        {"Amul Butter 100g", "0405", "pc", 58, 52, 12},
        {"Amul Taaza Milk 500ml", "0401", "pkt", 27, 25, 0},
        {"Mother Dairy Dahi 400g", "0403", "pc", 35, 31, 5},
        {"Britannia Bread 400g", "1905", "pc", 45, 40, 0},
        {"Parle-G Biscuit 250g", "1905", "pkt", 25, 22, 18},
        {"Britannia Good Day 200g", "1905", "pkt", 40, 35, 18},
        {"Maggi Noodles 70g", "1902", "pkt", 14, 12, 12},
        {"Tata Tea Premium 500g", "0902", "pkt", 280, 250, 5},
        {"Red Label Tea 250g", "0902", "pkt", 140, 125, 5},
        {"Nescafe Classic 50g", "2101", "pc", 175, 155, 18},
        {"Bru Instant Coffee 100g", "2101", "pc", 210, 188, 18},
        {"Everest Haldi Powder 100g", "0910", "pkt", 32, 27, 5},
        {"MDH Garam Masala 100g", "0910", "pkt", 88, 76, 5},
        {"Everest Lal Mirch Powder 100g", "0904", "pkt", 45, 38, 5},
        {"Jeera 100g", "0909", "pkt", 60, 50, 5},
        {"Poha 1kg", "1904", "kg", 70, 60, 5},
        {"Rava Sooji 1kg", "1103", "kg", 52, 45, 5},
        {"Besan 1kg", "1106", "kg", 98, 85, 5},
        {"Kissan Tomato Ketchup 500g", "2103", "pc", 125, 108, 12},
        {"Haldiram Bhujia 200g", "2106", "pkt", 55, 47, 12},
        {"Lay's Chips 50g", "2005", "pkt", 20, 17, 12},
        {"Kurkure Masala Munch 90g", "1904", "pkt", 20, 17, 12},
        {"Cadbury Dairy Milk 50g", "1806", "pc", 50, 43, 18},
        {"Coca-Cola 750ml", "2202", "pc", 40, 34, 28},
        {"Thums Up 2L", "2202", "pc", 95, 82, 28},
        {"Bisleri Water 1L", "2201", "pc", 20, 15, 18},
        {"Frooti 600ml", "2202", "pc", 35, 29, 12},
        {"Surf Excel Easy Wash 1kg", "3402", "pkt", 135, 118, 18},
        {"Ariel Matic 1kg", "3402", "pkt", 290, 255, 18},
        {"Rin Bar 250g", "3401", "pc", 22, 19, 18},
        {"Vim Bar 300g", "3401", "pc", 30, 26, 18},
        {"Lifebuoy Soap 125g", "3401", "pc", 38, 33, 18},
        {"Dettol Soap 125g", "3401", "pc", 52, 45, 18},
        {"Colgate Toothpaste 200g", "3306", "pc", 110, 96, 18},
        {"Clinic Plus Shampoo 175ml", "3305", "pc", 105, 90, 18},
        {"Parachute Coconut Oil 500ml", "1513", "pc", 210, 185, 5},
        {"Harpic 500ml", "3808", "pc", 99, 86, 18},
        {"Good Knight Refill", "3808", "pc", 85, 72, 18},
        {"Cycle Agarbatti", "3307", "pkt", 50, 42, 5},
        {"Ship Matchbox (10)", "3605", "pkt", 10, 8, 12},
        {"Eggs (tray of 30)", "0407", "tray", 210, 185, 0},
        {"Kanda (Onion)", "0703", "kg", 40, 32, 0},
        {"Batata (Potato)", "0701", "kg", 30, 24, 0},
        {"Tamatar (Tomato)", "0702", "kg", 35, 27, 0},
        {"Gold Flake Cigarettes", "2402", "pkt", 180, 165, 28},
        {"Rajnigandha Pan Masala", "2106", "pkt", 10, 8, 28},
        {"Amul Cheese Slices 200g", "0406", "pkt", 145, 130, 12},
    };
    return items;
}

const std::vector<QString>& firstNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Ramesh", "Suresh", "Sunita", "Priya", "Anil", "Kavita", "Vijay", "Meena", "Rajesh", "Pooja",
        "Sanjay", "Asha", "Mahesh", "Neha", "Prakash", "Swati", "Ganesh", "Rekha", "Santosh", "Anjali",
        "Amit", "Snehal", "Dinesh", "Lata", "Nitin", "Savita", "Rahul", "Shobha", "Vikas", "Manisha",
        "Arjun", "Deepa", "Sachin", "Vaishali", "Kiran", "Jyoti", "Mohan", "Usha", "Tushar", "Radha"});
    return v;
}

const std::vector<QString>& surnames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Patil", "Deshmukh", "Kulkarni", "Joshi", "Pawar", "Jadhav", "Shinde", "More", "Gaikwad",
        "Kale", "Sharma", "Gupta", "Agarwal", "Iyer", "Nair", "Reddy", "Shaikh", "Khan", "Bhosale",
        "Chavan", "Mehta", "Shah", "Verma", "Yadav", "Salunkhe"});
    return v;
}

// Trade customers (they ask for GST invoices).
const std::vector<QString>& tradeNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Hotel Sai Krupa", "Joshi Caterers", "Sunrise Cafe", "Annapurna Mess", "Om Sweets",
        "Kulkarni Tiffin Services", "Green Leaf Restaurant", "Shivneri Canteen"});
    return v;
}

const std::vector<QString>& supplierNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Balaji Wholesale Traders", "Maharashtra Oil Depot", "Patil Dairy Distributors",
        "Sai Agencies (HUL)", "Om Sai FMCG Distributors", "Jai Bhavani Provision Suppliers",
        "Gurukrupa Grain Merchants", "Mahalaxmi Beverages"});
    return v;
}

struct Locality {
    const char* name;
    const char* pin;
};

const std::vector<Locality>& localities() {
    static const std::vector<Locality> v{
        {"Kothrud", "411038"},  {"Karve Nagar", "411052"}, {"Shivajinagar", "411005"},
        {"Aundh", "411007"},    {"Baner", "411045"},       {"Hadapsar", "411028"},
        {"Kasba Peth", "411011"}, {"Sadashiv Peth", "411030"}, {"Erandwane", "411004"},
        {"Warje", "411058"},    {"Bibwewadi", "411037"},   {"Wakad", "411057"}};
    return v;
}

const std::vector<QString>& societies() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Shanti Apartments", "Sai Darshan Society", "Gokul Nagar", "Mayur Colony", "Sukhwani Heights",
        "Laxmi Niwas", "Ganga Residency", "Vrindavan Society"});
    return v;
}

// Other states whose customers are billed with IGST.
const std::vector<QString>& otherStates() {
    static const auto v = fromUtf8List<std::vector<QString>>({"29", "24", "30", "36", "07"});
    return v;
}

struct ExpenseKind {
    const char* category;
    const char* description;
    double minAmount;
    double maxAmount;
    double weight;
};

const std::vector<ExpenseKind>& expenseKinds() {
    static const std::vector<ExpenseKind> v{
        // Small daily costs are frequent; rent, salary and bills are rare but large.
        {"chai/food", "Chai-nashta", 20, 250, 30},
        {"transport", "Tempo bhada", 100, 900, 18},
        {"maintenance", "Fridge repair", 300, 3000, 3},
        {"electricity", "MSEB light bill", 1500, 4500, 0.6},
        {"salary", "Helper salary", 6000, 12000, 0.6},
        {"rent", "Shop rent", 15000, 22000, 0.3},
        {"internet", "Broadband bill", 500, 1200, 0.5},
        {"advertisement", "Pamphlets printing", 500, 2500, 1},
        {"general", "Carry bags", 200, 1500, 10},
    };
    return v;
}

const char* const kPurchaseCategories[] = {"grocery", "dairy", "staples"};

// GSTIN check character (mod 36 over the first 14 characters).
QChar gstinCheckChar(const QString& first14) {
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int value = static_cast<int>(alphabet.indexOf(first14.at(i)));
        const int product = value * ((i % 2) ? 2 : 1);
        sum += product / 36 + product % 36;
    }
    return alphabet.at((36 - sum % 36) % 36);
}

QString gstin(Rng& rng, const QString& state) {
    QString pan;
    for (int i = 0; i < 5; ++i) pan += QLatin1Char(static_cast<char>('A' + rng.range(0, 25)));
    pan += QStringLiteral("%1").arg(rng.range(0, 9999), 4, 10, QLatin1Char('0'));
    pan += QLatin1Char(static_cast<char>('A' + rng.range(0, 25)));
    const QString first14 = state + pan + QStringLiteral("1Z");
    return first14 + gstinCheckChar(first14);
}

QString mobile(Rng& rng) {
    const qint64 lead = rng.range(6, 9);
    const qint64 rest = rng.range(0, 999999999);
    return QString::number(lead) + QStringLiteral("%1").arg(rest, 9, 10, QLatin1Char('0'));
}

QString address(Rng& rng) {
    const Locality& l = localities()[static_cast<size_t>(rng.range(0, static_cast<qint64>(localities().size()) - 1))];
    const qint64 house = rng.range(1, 120);
    const QString& society = rng.pick(societies());
    return QStringLiteral("%1, %2, %3, Pune %4")
        .arg(house)
        .arg(society, QString::fromUtf8(l.name), QString::fromUtf8(l.pin));
}

// "25-26/" for a date in the financial year April 2025 - March 2026.
QString fyPrefix(const QDate& d) {
    const int start = d.month() <= 3 ? d.year() - 1 : d.year();
    return QStringLiteral("%1-%2/").arg(start % 100).arg((start + 1) % 100);
}

void validate(const DemoOptions& o) {
    if (o.entries < 0) throw DemoDataError(QStringLiteral("The number of entries cannot be negative."));
    if (o.customers < 0 || o.suppliers < 0 || o.items < 0)
        throw DemoDataError(QStringLiteral("The numbers of customers, suppliers and items cannot be negative."));
    if (!(o.invoiceRatio >= 0 && o.invoiceRatio <= 1))
        throw DemoDataError(QStringLiteral("The invoice ratio must lie between 0 and 1."));
    if (o.linesPerInvoice < 1) throw DemoDataError(QStringLiteral("An invoice needs at least one line."));
    if (o.months < 1) throw DemoDataError(QStringLiteral("The books must span at least one month."));
    if (o.batchSize < 1) throw DemoDataError(QStringLiteral("The batch size must be at least 1."));
    if (o.ownerId.trimmed().isEmpty()) throw DemoDataError(QStringLiteral("The owner id cannot be empty."));
    const qint64 invoices = std::llround(static_cast<double>(o.entries) * o.invoiceRatio);
    if (invoices > 0 && o.items == 0)
        throw DemoDataError(QStringLiteral("Invoices need at least one item."));
}

}  // namespace

DemoOptions DemoOptions::demo() {
    DemoOptions o;
    o.entries = 400;
    o.customers = 25;
    o.suppliers = 8;
    o.items = static_cast<int>(catalogue().size());
    o.invoiceRatio = 0.1;
    o.months = 6;
    return o;
}

DemoOptions DemoOptions::bench(qint64 entries) {
    DemoOptions o;
    o.entries = entries;
    o.customers = 5000;
    o.items = 10000;
    o.suppliers = 8;
    o.invoiceRatio = 0.1;
    o.months = 12;
    return o;
}

namespace {

DemoResult seedBooks(DbService& db, const DemoOptions& opt) {
    Rng rng(opt.seed);
    const Timestamp now = opt.now ? *opt.now : Platform::clock().now();

    DemoResult result;
    result.businessId = QString::fromLatin1(ids::kBusiness) + opt.ownerId.trimmed();
    const QString& biz = result.businessId;

    // Sample books go only into a database without a shop: mixed into real
    // books they would distort every figure, and their ids (times in the past)
    // could meet ids of another shop's records and replace them. Records of
    // this business without its business row are a seed that failed midway.
    if (db.countBusinesses() > 0)
        throw DemoDataError(QStringLiteral("The database already holds a business; sample data is only added to an empty database."));
    if (!db.getRecentEntries(biz, 1).isEmpty() || !db.getInvoices(biz, 1).isEmpty() ||
        !db.getCustomers(biz).isEmpty() || !db.getItems(biz).isEmpty() || !db.getSuppliers(biz).isEmpty())
        throw DemoDataError(QStringLiteral("The database already holds records of %1; sample data was not added.").arg(biz));

    // The past days the books cover: from `months` months back up to yesterday.
    const QDate today = now.date();
    const QDate firstDay = today.addMonths(-opt.months);
    const qint64 days = std::max<qint64>(1, firstDay.daysTo(today));
    std::vector<qint64> midnight(static_cast<size_t>(days));
    for (qint64 d = 0; d < days; ++d) midnight[static_cast<size_t>(d)] = Timestamp::fromDate(firstDay.addDays(d)).micros();
    const qint64 setupMicros = midnight.front() - kMicrosPerDay + 9 * 3600 * kMicrosPerSecond;

    const qint64 invoiceCount =
        std::min(opt.entries, static_cast<qint64>(std::llround(static_cast<double>(opt.entries) * opt.invoiceRatio)));
    const qint64 total = 1 + opt.customers + opt.suppliers + opt.items + opt.entries;
    qint64 done = 0;
    auto report = [&] {
        if (opt.progress) opt.progress(done, total);
    };

    // Runs `count` steps in transactions of at most batchSize records.
    auto inBatches = [&](qint64 count, const std::function<void(qint64)>& step) {
        qint64 i = 0;
        while (i < count) {
            const qint64 end = std::min(count, i + opt.batchSize);
            db.inTransaction([&] {
                for (qint64 k = i; k < end; ++k) step(k);
            });
            done += end - i;
            i = end;
            report();
        }
    };

    // ---- customers --------------------------------------------------------------------------
    std::vector<Customer> customers;
    customers.reserve(static_cast<size_t>(opt.customers));
    std::vector<size_t> tradeCustomers;
    for (int i = 0; i < opt.customers; ++i) {
        Customer c;
        c.id = QString::fromLatin1(ids::kCustomer) + QString::number(setupMicros + i);
        c.businessId = biz;
        const bool trade = i % 12 == 7;
        if (trade) {
            const QString& name = tradeNames()[static_cast<size_t>(i / 12) % tradeNames().size()];
            const size_t round = static_cast<size_t>(i / 12) / tradeNames().size();
            c.name = round ? QStringLiteral("%1 %2").arg(name).arg(round + 1) : name;
            const bool otherState = (i / 12) % 2 == 0;
            c.gstin = gstin(rng, otherState ? rng.pick(otherStates()) : QStringLiteral("27"));
            tradeCustomers.push_back(customers.size());
        } else {
            const QString& first = rng.pick(firstNames());
            c.name = first + QLatin1Char(' ') + rng.pick(surnames());
        }
        c.phone = mobile(rng);
        if (rng.chance(0.6)) c.address = address(rng);
        static const double limits[] = {0, 2000, 5000, 10000, 25000};
        c.creditLimit = limits[rng.range(0, 4)];
        if (i % 12 == 5)
            c.balance = -static_cast<double>(rng.range(1, 20) * 100);  // paid in advance
        else if (i % 3 == 0)
            c.balance = money::roundPaise(static_cast<double>(rng.range(5000, 800000)) / 100.0);  // udhaar
        customers.push_back(std::move(c));
    }
    inBatches(opt.customers, [&](qint64 i) { db.saveCustomer(customers[static_cast<size_t>(i)]); });

    // ---- suppliers --------------------------------------------------------------------------
    std::vector<Supplier> suppliers;
    suppliers.reserve(static_cast<size_t>(opt.suppliers));
    for (int i = 0; i < opt.suppliers; ++i) {
        Supplier s;
        s.id = QString::fromLatin1(ids::kSupplier) + QString::number(setupMicros + i);
        s.businessId = biz;
        const QString& name = supplierNames()[static_cast<size_t>(i) % supplierNames().size()];
        const size_t round = static_cast<size_t>(i) / supplierNames().size();
        s.name = round ? QStringLiteral("%1 %2").arg(name).arg(round + 1) : name;
        s.phone = mobile(rng);
        s.gstin = gstin(rng, QStringLiteral("27"));
        s.address = QStringLiteral("Gala No. %1, Market Yard, Gultekdi, Pune 411037").arg(rng.range(1, 300));
        s.balance = i % 4 == 3 ? 0.0 : static_cast<double>(rng.range(20, 750) * 100);  // payables
        suppliers.push_back(std::move(s));
    }
    inBatches(opt.suppliers, [&](qint64 i) { db.saveSupplier(suppliers[static_cast<size_t>(i)]); });

    // ---- items ------------------------------------------------------------------------------
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(opt.items));
    const auto& shelf = catalogue();
    for (int i = 0; i < opt.items; ++i) {
        const CatalogueItem& base = shelf[static_cast<size_t>(i) % shelf.size()];
        const size_t pack = static_cast<size_t>(i) / shelf.size();
        Item it;
        it.id = QString::fromLatin1(ids::kItem) + QString::number(setupMicros + i);
        it.businessId = biz;
        it.name = QString::fromUtf8(base.name);
        if (pack) it.name += QStringLiteral(" #%1").arg(pack + 1);
        it.hsn = QString::fromLatin1(base.hsn);
        it.unit = QString::fromLatin1(base.unit);
        it.gstRate = base.gstRate;
        // Later packs vary the price a little (within 10%, whole rupees).
        const double factor = pack ? 1.0 + static_cast<double>(rng.range(-10, 10)) / 100.0 : 1.0;
        it.rate = money::roundRupee(base.rate * factor);
        it.purchaseRate = std::min(it.rate, money::roundRupee(base.purchaseRate * factor));
        it.reorderThreshold = i % 5 == 4 ? 0.0 : static_cast<double>(rng.range(1, 4) * 5);
        if (it.reorderThreshold > 0 && i % 7 == 3)
            it.stock = static_cast<double>(rng.range(0, static_cast<qint64>(it.reorderThreshold)));  // low
        else
            it.stock = static_cast<double>(rng.range(static_cast<qint64>(it.reorderThreshold) + 1, 150));
        items.push_back(std::move(it));
    }
    inBatches(opt.items, [&](qint64 i) { db.saveItem(items[static_cast<size_t>(i)]); });

    // ---- when things happened ----------------------------------------------------------------
    // Every entry slot gets its own microsecond in shop hours on a past day,
    // in increasing order; invoiceCount of the slots are invoices.
    std::vector<qint64> when(static_cast<size_t>(opt.entries));
    for (auto& t : when) {
        const qint64 day = rng.range(0, days - 1);
        t = midnight[static_cast<size_t>(day)] + kShopOpens + rng.range(0, kShopHours - 1);
    }
    std::sort(when.begin(), when.end());
    for (size_t k = 1; k < when.size(); ++k)
        if (when[k] <= when[k - 1]) when[k] = when[k - 1] + 1;

    std::vector<bool> isInvoice(static_cast<size_t>(opt.entries), false);
    {
        // Partial Fisher-Yates: the first invoiceCount of a shuffled index list.
        std::vector<qint64> idx(static_cast<size_t>(opt.entries));
        for (qint64 k = 0; k < opt.entries; ++k) idx[static_cast<size_t>(k)] = k;
        for (qint64 k = 0; k < invoiceCount; ++k) {
            const qint64 j = rng.range(k, opt.entries - 1);
            std::swap(idx[static_cast<size_t>(k)], idx[static_cast<size_t>(j)]);
            isInvoice[static_cast<size_t>(idx[static_cast<size_t>(k)])] = true;
        }
    }

    const QString bizState = QStringLiteral("27");
    QString currentPrefix;
    int sequence = 0;
    double expenseWeights = 0;
    for (const auto& e : expenseKinds()) expenseWeights += e.weight;

    auto voucher = [](qint64 micros) -> QString {
        return QStringLiteral("V-") + QString::number((micros / 1000) % 10000);
    };
    auto anyCustomer = [&]() -> const Customer* {
        if (customers.empty()) return nullptr;
        return &customers[static_cast<size_t>(rng.range(0, static_cast<qint64>(customers.size()) - 1))];
    };
    auto anySupplier = [&]() -> const Supplier* {
        if (suppliers.empty()) return nullptr;
        return &suppliers[static_cast<size_t>(rng.range(0, static_cast<qint64>(suppliers.size()) - 1))];
    };

    auto writeInvoice = [&](qint64 micros) {
        const Timestamp at = Timestamp::fromMicros(micros);
        const QString prefix = fyPrefix(at.date());
        if (prefix != currentPrefix) {
            currentPrefix = prefix;
            sequence = 0;
        }
        ++sequence;

        Invoice inv;
        inv.id = QString::fromLatin1(ids::kInvoice) + QString::number(micros);
        inv.businessId = biz;
        inv.invoiceNo = prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
        inv.invoiceDate = at;
        const Customer* cust = nullptr;
        const double r = rng.unit();
        if (r < 0.2 && !tradeCustomers.empty())
            cust = &customers[tradeCustomers[static_cast<size_t>(rng.range(0, static_cast<qint64>(tradeCustomers.size()) - 1))]];
        else if (r < 0.75)
            cust = anyCustomer();
        if (cust) {
            inv.customerId = cust->id;
            inv.customerName = cust->name;
            inv.customerPhone = cust->phone;
            inv.customerGstin = cust->gstin;
        }
        const bool interState = inv.customerGstin && !inv.customerGstin->startsWith(bizState);
        if (cust && rng.chance(0.15)) {
            inv.status = QStringLiteral("UNPAID");
            inv.dueDate = at.date().addDays(15);
        }

        InvoiceLines lines;
        for (int n = 0; n < opt.linesPerInvoice; ++n) {
            const Item& it = items[static_cast<size_t>(rng.range(0, static_cast<qint64>(items.size()) - 1))];
            const double qty = static_cast<double>(rng.range(1, 6));
            const double amount = money::roundPaise(qty * it.rate);
            const double tax = amount * it.gstRate / 100.0;
            const double cgst = interState ? 0.0 : money::roundPaise(tax / 2);
            const double igst = interState ? money::roundPaise(tax) : 0.0;
            lines << InvoiceLine{{QStringLiteral("item"), it.name},
                                 {QStringLiteral("hsn"), it.hsn.value_or(QString())},
                                 {QStringLiteral("qty"), qty},
                                 {QStringLiteral("unit"), it.unit},
                                 {QStringLiteral("rate"), it.rate},
                                 {QStringLiteral("gst_rate"), it.gstRate},
                                 {QStringLiteral("amount"), amount},
                                 {QStringLiteral("cgst"), cgst},
                                 {QStringLiteral("sgst"), cgst},
                                 {QStringLiteral("igst"), igst}};
            inv.subtotal += amount;
            inv.cgst += cgst;
            inv.sgst += cgst;
            inv.igst += igst;
        }
        inv.subtotal = money::roundPaise(inv.subtotal);
        inv.cgst = money::roundPaise(inv.cgst);
        inv.sgst = money::roundPaise(inv.sgst);
        inv.igst = money::roundPaise(inv.igst);
        inv.total = money::roundPaise(inv.subtotal + inv.cgst + inv.sgst + inv.igst);
        db.saveInvoice(inv, lines);

        LedgerEntry e;
        e.id = QString::fromLatin1(ids::kEntry) + inv.id;
        e.businessId = biz;
        e.type = EntryType::sale;
        e.amount = inv.total;
        e.description = QStringLiteral("Invoice #") + inv.invoiceNo + QStringLiteral(" (") + inv.customerName + QLatin1Char(')');
        e.customerId = inv.customerId;
        e.source = QStringLiteral("invoice");
        e.category = QStringLiteral("sales");
        e.paymentMode = inv.isPaid() ? QStringLiteral("CASH") : QStringLiteral("CREDIT");
        e.voucherNo = inv.invoiceNo;
        e.createdAt = at;
        db.addEntry(e);
        ++result.invoices;
        result.invoiceLines += lines.size();
    };

    auto writeEntry = [&](qint64 micros) {
        LedgerEntry e;
        e.id = QString::fromLatin1(ids::kEntry) + QString::number(micros);
        e.businessId = biz;
        e.createdAt = Timestamp::fromMicros(micros);
        e.voucherNo = voucher(micros);
        e.source = rng.chance(0.65) ? QStringLiteral("manual") : QStringLiteral("voice");
        const double r = rng.unit();
        // About 62% sales, 12% expenses, 12% purchases, 14% payments received
        // (these need a customer; without any, the slot is a sale), so that
        // with the invoices the shop earns a kirana-like margin.
        if (r < 0.62 || (r >= 0.86 && customers.empty())) {
            e.type = EntryType::sale;
            e.category = QStringLiteral("sales");
            if (!items.empty()) {
                const Item& it = items[static_cast<size_t>(rng.range(0, static_cast<qint64>(items.size()) - 1))];
                const qint64 qty = rng.range(1, 5);
                e.amount = money::roundPaise(static_cast<double>(qty) * it.rate);
                e.description = QStringLiteral("%1 x %2").arg(it.name).arg(qty);
            } else {
                e.amount = static_cast<double>(rng.range(10, 2000));
                e.description = QStringLiteral("Counter sale");
            }
            const double m = rng.unit();
            const Customer* cust = nullptr;
            if (m < 0.15 && (cust = anyCustomer())) {
                e.paymentMode = QStringLiteral("CREDIT");
            } else {
                e.paymentMode = m < 0.6 ? QStringLiteral("CASH") : QStringLiteral("UPI");
                if (rng.chance(0.25)) cust = anyCustomer();
            }
            if (cust) e.customerId = cust->id;
        } else if (r < 0.74) {
            e.type = EntryType::expense;
            e.paymentMode = rng.chance(0.7) ? QStringLiteral("CASH") : QStringLiteral("UPI");
            const Supplier* sup = rng.chance(0.05) ? anySupplier() : nullptr;
            if (sup) {
                e.category = QStringLiteral("supplier_payment");
                e.description = QStringLiteral("Vendor Payment: ") + sup->name;
                e.supplierId = sup->id;
                e.amount = static_cast<double>(rng.range(10, 80) * 100);
            } else {
                double pickAt = rng.unit() * expenseWeights;
                const ExpenseKind* kind = &expenseKinds().back();
                for (const auto& k : expenseKinds()) {
                    if (pickAt < k.weight) {
                        kind = &k;
                        break;
                    }
                    pickAt -= k.weight;
                }
                e.category = QString::fromUtf8(kind->category);
                e.description = QString::fromUtf8(kind->description);
                e.amount = static_cast<double>(rng.range(static_cast<qint64>(kind->minAmount), static_cast<qint64>(kind->maxAmount)));
            }
        } else if (r < 0.86) {
            e.type = EntryType::purchase;
            e.category = QString::fromLatin1(kPurchaseCategories[rng.range(0, 2)]);
            const double m = rng.unit();
            e.paymentMode = m < 0.4 ? QStringLiteral("CASH") : m < 0.7 ? QStringLiteral("UPI") : QStringLiteral("CREDIT");
            // Restocking in small lots, so that purchases stay below what the
            // sales bring in and the sample shop runs at a kirana-like margin.
            e.amount = money::roundPaise(static_cast<double>(rng.range(15000, 90000)) / 100.0);
            if (const Supplier* sup = anySupplier()) {
                e.supplierId = sup->id;
                e.description = QStringLiteral("Stock purchase - ") + sup->name;
            } else {
                e.description = QStringLiteral("Stock purchase");
            }
        } else {
            e.type = EntryType::paymentReceived;
            e.category = QStringLiteral("payment_in");
            e.description = QStringLiteral("Customer Payment Received");
            e.paymentMode = rng.chance(0.55) ? QStringLiteral("CASH") : QStringLiteral("UPI");
            e.customerId = anyCustomer()->id;
            e.amount = static_cast<double>(rng.range(1, 60) * 50);
        }
        db.addEntry(e);
    };

    inBatches(opt.entries, [&](qint64 k) {
        const qint64 micros = when[static_cast<size_t>(k)];
        if (isInvoice[static_cast<size_t>(k)])
            writeInvoice(micros);
        else
            writeEntry(micros);
        ++result.entries;
    });

    // ---- the shop itself, last: until it exists the books are not offered --------------------
    Business b;
    b.id = biz;
    b.ownerId = opt.ownerId.trimmed();
    b.name = opt.businessName;
    b.gstin = []() -> QString {
        const QString first14 = QStringLiteral("27AAKPG4821K1Z");
        return first14 + gstinCheckChar(first14);
    }();
    b.address = QStringLiteral("Shop No. 4, Sai Darshan Complex, Paud Road, Kothrud, Pune, Maharashtra 411038");
    b.stateCode = bizState;
    b.email = QStringLiteral("shreeganeshkirana@gmail.com");
    b.phone = QStringLiteral("9822045678");
    b.upiId = QStringLiteral("shreeganesh@okaxis");
    b.sector = BusinessSector::retail;
    db.inTransaction([&] { db.saveBusiness(b); });
    ++done;
    report();

    result.customers = opt.customers;
    result.suppliers = opt.suppliers;
    result.items = opt.items;
    return result;
}

}  // namespace

DemoResult DemoData::seed(DbService& db, const DemoOptions& opt) {
    validate(opt);
    // All of the books or none: the batches are savepoints of one
    // transaction, so a seed that fails or is killed midway leaves no half
    // shop behind, and the next seed starts on an empty database.
    DemoResult result;
    db.inTransaction([&] { result = seedBooks(db, opt); });
    return result;
}

}  // namespace tijorix
