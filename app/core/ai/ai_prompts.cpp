/*
 * Holds the model names, prompts and offline answers of the AI features and builds the JSON bodies
 * of the chat requests from them. Each body builder gathers its messages, adds the model and its
 * options to an object and returns the serialized bytes; sending them is left to the caller.
 * Instructions and user text travel in separate messages where a system prompt is used. The
 * functions keep no changing state, so a body depends on nothing but its arguments and the fixed
 * texts.
 */
#include "ai/ai_prompts.h"

#include "foundation/ordered_json.h"

#include <QStringList>

namespace tijorix {

namespace {

OrderedJson message(const char* role, const QString& content) {
    OrderedJson m = OrderedJson::object();
    m.set(QStringLiteral("role"), role);
    m.set(QStringLiteral("content"), content);
    return m;
}

// The two messages of a chat request: the instructions, then the user's text.
OrderedJson systemAndUser(const QString& system, const QString& user) {
    OrderedJson messages = OrderedJson::array();
    messages.append(message("system", system));
    messages.append(message("user", user));
    return messages;
}

// Asks the service to answer with one JSON object, for the HSN and voice requests. JSON mode in
// this style of chat API expects the word JSON in the messages, so both prompts must keep it.
OrderedJson jsonObjectFormat() {
    OrderedJson f = OrderedJson::object();
    f.set(QStringLiteral("type"), "json_object");
    return f;
}

// Shows the model where the user's words begin and end. These quotes are part of the prompt text
// and have nothing to do with JSON quoting.
QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

// ---- fixed texts -----------------------------------------------------------------

QString AiPrompts::chatModel() { return QStringLiteral("llama-3.3-70b-versatile"); }
// A separate model because the receipt request carries an image, which the other requests do not.
QString AiPrompts::visionModel() { return QStringLiteral("llama-3.2-11b-vision-preview"); }
QString AiPrompts::transcriptionModel() { return QStringLiteral("whisper-large-v3-turbo"); }

// The text must end with the context heading and its line break, because askBusinessBody appends
// the store's figures directly after it. The ban on JSON fits a request that sets no response
// format.
QString AiPrompts::businessPrompt() {
    return QStringLiteral(
        "You are Tijorix Sahayak, a smart Indian Kirana & MSME business assistant and Chartered "
        "Accountant (CA) consultant. Always answer directly in polite, conversational Hinglish "
        "(Hindi written in English script) with emojis and clean structured Markdown. Use bold "
        "text (**₹5,000**), bullet points, and headers (###) to make figures easy to read for the "
        "shopkeeper. NEVER reply with JSON, curly braces {}, or raw code blocks. Merchant Store "
        "Context:\n");
}

// The answer's shape is fixed here: hsn as a string, gst as a number. An answer of 9983 with 18
// can mean that the model was unsure, not that it recognised the item. The raw string ends at its
// TJX mark, so the quotes and brackets inside need no escapes.
QString AiPrompts::hsnPrompt() {
    return QStringLiteral(
        R"TJX(You are an Indian GST expert. Given an item name, reply ONLY JSON: {"hsn":"6-digit code","gst":number}. If unsure, reply {"hsn":"9983","gst":18}.)TJX");
}

// Asks for plain lines instead of JSON, so receiptBody sets no response format.
QString AiPrompts::receiptPrompt() {
    return QStringLiteral(
        "Read every line of text from this invoice or store receipt image verbatim. Do not "
        "summarize or format. Return the plain text lines one per line.");
}

// The type names and keys below are the vocabulary of the answer: code that reads the reply has to
// know the same ones, so a renamed key or an added type needs a change there too. The examples
// separate close cases, such as a new item (inventory_add) from a changed quantity (stock_update).
// Everything between the raw string's marks reaches the model, line breaks included, so no code
// comment may go inside.
QString AiPrompts::voicePrompt() {
    return QStringLiteral(R"TJX(You are Tijorix, an intelligent commerce & accounting voice assistant for Indian Kirana & MSME shopkeepers.
Understand natural spoken Hindi, Hinglish, and English dialects.
Classify spoken requests into one of these types:
- "inventory_add": When merchant wants to add or register an item/product to inventory/stock (e.g. "20 ka biscuit inventory mein dalo", "10 packet Parle-G add karo rate 10 stock 50").
- "stock_update": When merchant updates stock quantity of an existing item (e.g. "Maggie ka stock 30 kar do", "Atta 5 packet badhao").
- "sale": Customer purchases or sales (e.g. "Ramesh ko 2 packet tel 240 cash diya", "Tirmal ji ko 650 ka saman diya udhaar").
- "payment_received": Customer pays back udhaar or cash payment (e.g. "Tirmal ji ne 500 rupaye jama kiye", "Ramesh paid 1200").
- "expense": Shop operational expenses (e.g. "Dukaan ka bijli bill 1200 bhara", "Chai 40 rupaye kharch").
- "purchase": Goods bought from wholesaler/supplier (e.g. "Wholesaler se 5000 ka maal kharida").

Reply ONLY valid JSON format:
{
  "type": "sale|expense|purchase|inventory_add|stock_update|payment_received",
  "amount": <number>,
  "quantity": <number, default 1>,
  "rate": <number, unit price>,
  "unit": "<pkt|kg|liter|pcs|box>",
  "item": "<item or product name>",
  "category": "<sales|general|rent|salary|electricity|transport|grocery|dairy|staples>",
  "party": "<customer or supplier name if mentioned>"
}
)TJX");
}

// A speech model takes such a prompt as a sample of style and vocabulary rather than as an order.
// That is why it lists shop words in the spelling wanted in the transcript.
QString AiPrompts::transcriptionPrompt() {
    return QStringLiteral(
        "Dukaan ki hisaab-kitaab ki entry: sale, purchase, expense, udhaar, rupaye, kilo, packet, "
        "customer ka naam.");
}

// Built without any request. The context follows the bullet mark directly, so its first line
// becomes the bullet, and since it is joined with + a percent sign in it stays plain text.
QString AiPrompts::offlineReport(const QString& context) {
    return QStringLiteral("### 📊 AI Sahayak Dukaan Report (Offline Mode)\n\n"
                          "**Aapke Khate ka Taaza Summary:**\n"
                          "• ") +
           context +
           QStringLiteral(
               "\n\n"
               "**Kirana Sahayak Salah:**\n"
               "• Dukaandaar bhai, niyamit roop se udhaar grahakon ko WhatsApp reminder bhejein "
               "taaki cash flow maintain rahe.\n"
               "• Low-stock items ko samay par reorder karein taaki customer khali hath na laute.\n"
               "• GSTR-1 file karne ke liye CA Tax Hub se monthly JSON report download karein.\n\n"
               "> 💡 *Tip: Groq Cloud AI ke zariye aur detailed conversational jawab ke liye "
               "Settings mein jakar Groq API key add karein.*\n");
}

// Has the same heading and context line as offlineModeAnswer and differs in the closing note,
// which tells the user that the connection is being retried. The function itself retries nothing.
QString AiPrompts::retryAnswer(const QString& context) {
    return QStringLiteral("### 📊 Dukaan Context (Offline Fallback)\n\n"
                          "• **Aapka Store Hisab:** ") +
           context +
           QStringLiteral("\n\n*Sahayak connection retry kar raha hai. Aapka data 100% surakshit "
                          "local device par hai.*\n");
}

QString AiPrompts::offlineModeAnswer(const QString& context) {
    return QStringLiteral("### 📊 Dukaan Context (Offline Fallback)\n\n"
                          "• **Aapka Store Hisab:** ") +
           context +
           QStringLiteral("\n\n*Sahayak offline mode mein kaam kar raha hai. Aapka hisab bilkul "
                          "theek hai.*\n");
}

// Compares exactly, so "HI" is refused here; transcribe trims and lower-cases the code before
// asking.
bool AiPrompts::isTranscriptionLanguage(const QString& code) {
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("hi"), QStringLiteral("mr"), QStringLiteral("gu"),
        QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("bn"), QStringLiteral("kn"),
        QStringLiteral("ml"), QStringLiteral("pa"), QStringLiteral("ur")};
    return codes.contains(code);
}

// ---- request bodies --------------------------------------------------------------

QByteArray AiPrompts::askBusinessBody(const QString& question, const QString& storeContext) {
    // The store's figures join the instructions in the system message, which leaves the question
    // alone in the user message.
    OrderedJson messages = systemAndUser(businessPrompt() + storeContext, question);
    OrderedJson body = OrderedJson::object();
    // max_tokens bounds the length of the answer, so a long one is cut off at 450 tokens. Cut
    // Markdown can still be read, which would not hold for a JSON answer.
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("temperature"), 0.3)
        .set(QStringLiteral("max_tokens"), 450)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiPrompts::classifyHsnBody(const QString& itemName) {
    OrderedJson messages = systemAndUser(hsnPrompt(), QStringLiteral("Item: ") + quoted(itemName));
    OrderedJson body = OrderedJson::object();
    // No max_tokens here, since an object cut in the middle could not be parsed. The low
    // temperature keeps answers for the same item close to each other.
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("response_format"), jsonObjectFormat())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiPrompts::voiceParseBody(const QString& spokenText) {
    // "Chai 40 rupaye" reaches the model as Spoken merchant text: "Chai 40 rupaye", after the
    // rules of the voice prompt.
    OrderedJson messages = systemAndUser(voicePrompt(), QStringLiteral("Spoken merchant text: ") + quoted(spokenText));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("response_format"), jsonObjectFormat())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiPrompts::connectionTestBody() {
    OrderedJson messages = OrderedJson::array();
    // The content of the answer does not matter for a test, so one word without instructions and a
    // limit of 5 tokens are enough. It names the same model as the real chat requests, so it tests
    // access to that model too.
    messages.append(message("user", QStringLiteral("ping")));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("max_tokens"), 5)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiPrompts::receiptBody(const QByteArray& jpegBytes) {
    OrderedJson textItem = OrderedJson::object();
    textItem.set(QStringLiteral("type"), "text").set(QStringLiteral("text"), receiptPrompt());
    OrderedJson url = OrderedJson::object();
    // The image travels inside the body as a data URL. Its type is fixed, so the bytes must
    // already be JPEG; nothing here converts them. Base64 adds a third: 300,000 bytes become
    // 400,000 characters.
    url.set(QStringLiteral("url"), QString(QStringLiteral("data:image/jpeg;base64,") +
                                           QString::fromLatin1(jpegBytes.toBase64())));
    OrderedJson imagePart = OrderedJson::object();
    imagePart.set(QStringLiteral("type"), "image_url").set(QStringLiteral("image_url"), std::move(url));
    // A message with an image needs a list of parts as its content. The message helper takes a
    // plain string, so this message is built by hand, with the instruction first and the image
    // after it.
    OrderedJson content = OrderedJson::array();
    content.append(std::move(textItem));
    content.append(std::move(imagePart));
    OrderedJson user = OrderedJson::object();
    user.set(QStringLiteral("role"), "user").set(QStringLiteral("content"), std::move(content));
    OrderedJson messages = OrderedJson::array();
    messages.append(std::move(user));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), visionModel())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

}  // namespace tijorix
