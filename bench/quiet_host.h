#pragma once
// The dialog host of the bench programs: nobody is there, so every message and question is
// kept (printed when a step fails) and every question is answered no (or yes, as mintor-cli's
// --yes answers them, when yes is set).
#include <QString>
#include <QStringList>

#include "qwellib/dialogs.h"

namespace mintor_bench {

class QuietHost : public qwel::DialogHost {
public:
    QStringList messages;
    bool yes = false;
    void message(const QString&, const QString& text) override { messages << text; }
    char ask_ync(const QString&, const QString& text) override {
        messages << text;
        return yes ? 'Y' : 'N';
    }
    bool ask_yes(const QString&, const QString& text) override {
        messages << text;
        return yes;
    }
    int ask_choice(const QString& prompt, const QString&, const QString&) override {
        messages << prompt;
        return 0;
    }
    bool ask_text(const QString&, const QString&, QString&, int, qwel::InputKind) override { return false; }
    bool ask_date(const QString&, qwel::Date&) override { return false; }
    bool pick_folder(const QString&, QString&) override { return false; }
    void flash_show(const QString&, bool) override {}
    void flash_hide() override {}
    void flash_start_timer(int) override {}
    void flash_stop_timer() override {}
    void set_busy_cursor(bool) override {}
    void stop_application(qwel::StopKind, int) override {}
};

}  // namespace mintor_bench
