/*
 * Routes every message, question, prompt, flash notice and busy cursor through one installed
 * DialogHost, so this code never touches a widget. Until a host is installed, a fallback writes
 * messages to stderr and declines every question. The title, caption prefix, trace flag, folder
 * title, flash state and busy count live here for the whole process and are shared by all callers.
 * The wrappers add captions and suffixes, copy values so a declined prompt changes nothing, and
 * turn typed text into integers or amounts. Several of them call process_events once the host
 * returns.
 */
#include "dialogs.h"

#include <cstdio>

#include "amounts.h"
#include "text.h"

namespace qwel {

namespace {

// With no host installed the program still says what happened and declines every question.
class FallbackHost final : public DialogHost {
public:
    // Writes "caption: text" as one line on stderr.
    void message(const QString& caption, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    // 'C' is the fallback's answer to a yes/no/cancel question, just as ask_yes gives false.
    char ask_ync(const QString& caption, const QString& text) override {
        message(caption, text);
        return 'C';
    }
    bool ask_yes(const QString& caption, const QString& text) override {
        message(caption, text);
        return false;
    }
    // Prompts return false, so the wrappers leave their callers' values unchanged.
    int ask_choice(const QString&, const QString&, const QString&) override { return 0; }
    bool ask_text(const QString&, const QString&, QString&, int, InputKind) override { return false; }
    bool ask_date(const QString&, Date&) override { return false; }
    bool pick_folder(const QString&, QString&) override { return false; }
    void flash_show(const QString&, bool) override {}
    void flash_hide() override {}
    void flash_start_timer(int) override {}
    void flash_stop_timer() override {}
    void set_busy_cursor(bool) override {}
    void stop_application(StopKind, int) override {}
};

// host is never null, because install_dialog_host maps null back to this fallback.
FallbackHost fallback_host;
DialogHost* host = &fallback_host;

QString title = QStringLiteral("Mintor");
QString caption_prefix;
bool trace_flag = false;
QString folder_title = QStringLiteral("Select folder");

// mode selects what a timer tick does, progress marks an active progress display, showing tracks
// whether the host window is up, and interval is the base notice time in ms.
struct FlashState {
    FlashMode mode = FlashMode::Hidden;
    bool progress = false;
    bool showing = false;
    QString last_text;
    int interval = 1500;
    unsigned colour = 0x00FFFF;
} flash;

// Counts nested busy_on calls; the cursor is restored only when the count drops back to zero.
int busy = 0;

// The timer is stopped first so no pending tick fires after the hide. Resetting progress makes the
// next flash_progress call start a new display.
void flash_hide_window() {
    host->flash_stop_timer();
    if (flash.showing) host->flash_hide();
    flash.showing = false;
    flash.mode = FlashMode::Hidden;
    flash.progress = false;
}

void flash_display(const QString& text) {
    host->flash_show(text, true);
    flash.showing = true;
}

}  // namespace

// Returns the previous host, or null when it was the fallback, so passing the result back restores
// it; passing null reinstalls the fallback.
DialogHost* install_dialog_host(DialogHost* h) {
    DialogHost* old = host == &fallback_host ? nullptr : host;
    host = h ? h : &fallback_host;
    return old;
}

DialogHost* dialog_host() { return host; }

void set_app_title(const QString& t) { title = t; }
QString app_title() { return title; }
void set_caption_prefix(const QString& prefix) { caption_prefix = prefix; }
QString dialog_caption() { return caption_prefix.isEmpty() ? title : QStringLiteral(" ") + caption_prefix; }
void set_trace(bool on) { trace_flag = on; }
bool trace_on() { return trace_flag; }

void show_msg(const QString& text) {
    host->message(dialog_caption(), text);
    host->process_events();
}

void program_error(const QString& text) { show_msg(QStringLiteral("Program error : ") + text); }

char ask_ync(const QString& text) {
    char c = host->ask_ync(dialog_caption(), text);
    host->process_events();
    return c;
}

bool ask_yes(const QString& text) {
    bool yes = host->ask_yes(dialog_caption(), text);
    host->process_events();
    return yes;
}

// Each helper adds its own suffix to the question. ask_really_sure asks its second question only
// after a yes to the first.
bool ask_ok(const QString& text) { return ask_yes(text + QStringLiteral(" - OK ?")); }
bool ask_sure(const QString& text) { return ask_yes(text + QStringLiteral(" - are you sure ?")); }
bool ask_really_sure(const QString& text) {
    return ask_sure(text) && ask_yes(QStringLiteral("... really really sure ?"));
}
bool ask_continue(const QString& text) {
    return ask_yes(text + QStringLiteral(" - ") + QStringLiteral("continue anyway?") + QStringLiteral(" ?"));
}

void not_supported(const QString& what) {
    if (what.isEmpty())
        show_msg(QStringLiteral("This") + QStringLiteral(" facility not currently supported"));
    else
        show_msg(what + QStringLiteral(" : this") + QStringLiteral(" facility not currently supported"));
}

// Does nothing unless tracing is on. The caption prefix is swapped to "Trace" for this one message
// and restored afterwards, so later messages keep their prefix.
void trace(const QString& text) {
    if (!trace_flag) return;
    QString saved = caption_prefix;
    caption_prefix = QStringLiteral("Trace");
    show_msg(text);
    caption_prefix = saved;
}

int ask_choice(const QString& prompt, const QString& first, const QString& second) {
    int r = host->ask_choice(prompt, first, second);
    host->process_events();
    return r;
}

bool ask_text(const QString& t, QString& value) { return ask_text2(t, QString(), value); }

// The host edits a copy, so value is unchanged when the prompt is declined.
bool ask_text2(const QString& t, const QString& prompt, QString& value) {
    QString v = value;
    if (!host->ask_text(t, prompt, v, 0, InputKind::Text)) return false;
    value = v;
    return true;
}

// The password field always starts empty and never shows the old value.
bool ask_password(const QString& t, QString& value) {
    QString v;
    if (!host->ask_text(t, QString(), v, 0, InputKind::Password)) return false;
    value = v;
    return true;
}

bool ask_text_max(const QString& t, QString& value, int max_length) {
    QString v = value;
    if (!host->ask_text(t, QString(), v, max_length, InputKind::Text)) return false;
    value = v;
    return true;
}

// A value of zero or less is offered as an empty field. parse_int reads empty text as 0, so
// clearing the field yields 0. If the text cannot be parsed, a message is shown and value is left
// unchanged.
bool ask_int(const QString& prompt, int& value) {
    QString v = value > 0 ? QString::number(value) : QString();
    if (!host->ask_text(prompt, QString(), v, 0, InputKind::Integer)) return false;
    int n = 0;
    if (!parse_int(v, n)) {
        show_msg(QStringLiteral("Invalid integer ") + dquote(v));
        return false;
    }
    value = n;
    return true;
}

// The field is prefilled in display form, for example 123456 appears as "1,234.56".
// parse_amount_msg reports invalid text itself.
bool ask_amount(const QString& prompt, qint64& value) {
    QString v = format_amount(value);
    if (!host->ask_text(prompt, QString(), v, 0, InputKind::Amount)) return false;
    qint64 a = 0;
    if (!parse_amount_msg(v, a)) return false;
    value = a;
    return true;
}

// A null date starts the prompt at today.
bool ask_date(const QString& t, Date& date) {
    Date d = is_null_date(date) ? today() : date;
    if (!host->ask_date(QStringLiteral(" ") + t, d)) return false;
    date = d;
    return true;
}

void set_folder_title(const QString& t) { folder_title = t; }

// The host is shown the title last set through set_folder_title.
bool pick_folder(QString& folder) {
    QString f = folder;
    bool ok = host->pick_folder(folder_title, f);
    if (ok) folder = f;
    return ok;
}

// Flash window

void flash_status(const QString& text) {
    // Empty text hides the flash window instead of showing anything.
    if (text.isEmpty()) {
        flash_hide_window();
        return;
    }
    flash_display(text);
    // Status mode with a 500 ms timer. flash_timer_tick hides only notices, so a status stays up
    // until it is replaced or hidden.
    flash.mode = FlashMode::Status;
    host->flash_start_timer(500);
    host->process_events();
    flash.last_text = text;
}

// Short texts get the base interval. Longer ones get interval/20 per character: with 1500, a
// 40-character text gives 40 × 75 = 3000 ms. Integer division applies, so an interval of 510 gives
// 25 per character.
int flash_notice_ms(const QString& text) {
    if (text.size() < 21) return flash.interval;
    return int(text.size()) * (flash.interval / 20);
}

void flash_notice(const QString& text) {
    if (text.isEmpty()) {
        flash_hide_window();
        return;
    }
    // While a flash is showing, the new text is joined to the earlier one after "\r", so stacked
    // notices appear together. The timer is sized by the new text alone.
    host->flash_stop_timer();
    if (flash.showing)
        flash.last_text = flash.last_text + QStringLiteral("\r") + text;
    else
        flash.last_text = text;
    host->flash_start_timer(flash_notice_ms(text));
    flash.mode = FlashMode::Notice;
    flash_display(flash.last_text);
}

void flash_progress(const QString& text) {
    if (text.isEmpty()) {
        flash_hide_window();
        return;
    }
    // The first call shows the text and starts a 500 ms timer. Later calls only update the text
    // and leave last_text, the timer and the mode as they are.
    if (!flash.progress) {
        flash_display(text);
        flash.mode = FlashMode::Status;
        host->flash_start_timer(500);
        flash.progress = true;
    } else {
        host->flash_show(text, false);
    }
    host->process_events();
}

// The timer is always stopped, but only Notice mode hides the window.
void flash_timer_tick() {
    host->flash_stop_timer();
    if (flash.mode == FlashMode::Notice) flash_hide_window();
}

void flash_last() {
    if (flash.last_text.isEmpty())
        show_msg(QStringLiteral("No flash messages have yet been displayed"));
    else
        show_msg(QStringLiteral("Last flash message :") + QStringLiteral("\r") + dquote(flash.last_text));
}

// The prompt starts at the current interval. A value outside 500–2000, such as 2500, is reported
// as a notice and the old interval is kept.
void flash_set_interval() {
    int n = flash.interval;
    if (!ask_int(QStringLiteral("Enter flash interval in milliseconds (500-2000)"), n)) return;
    if (n < 500 || n > 2000) {
        flash_notice(QStringLiteral("Out of range"));
        return;
    }
    flash.interval = n;
    flash_notice(QStringLiteral("Flash interval updated OK"));
}

// The three notices stack into one display. last_text is then restored, so flash_last still
// reports the message shown before the test.
void flash_test() {
    QString saved = flash.last_text;
    flash_notice(QStringLiteral("Flash messages require no action"));
    flash_notice(QStringLiteral("Another flash message"));
    flash_notice(QStringLiteral("and another"));
    flash.last_text = saved;
}

void flash_reset() {
    flash_hide_window();
    host->flash_reset();
    show_msg(QStringLiteral("Flash reset ok"));
}

// Unlike flash_set_interval, this stores ms without any range check.
void set_flash_interval(int ms) { flash.interval = ms; }
int flash_interval() { return flash.interval; }
FlashMode flash_mode() { return flash.mode; }
QString flash_last_text() { return flash.last_text; }
void set_flash_colour(unsigned rgb) { flash.colour = rgb; }
unsigned flash_colour() { return flash.colour; }

// Busy cursor

void busy_on() {
    // For example, on, on, off keeps the busy cursor, and a second off clears it. busy_off never
    // takes the count below zero.
    ++busy;
    host->set_busy_cursor(true);
}

void busy_off() {
    if (busy > 0) --busy;
    if (busy == 0) host->set_busy_cursor(false);
}

// Clears every nesting level at once, whatever the count was.
void busy_reset() {
    busy = 0;
    host->set_busy_cursor(false);
}

int busy_count() { return busy; }

void process_events() { host->process_events(); }

void stop_application(StopKind kind, int exit_code) { host->stop_application(kind, exit_code); }

}  // namespace qwel
