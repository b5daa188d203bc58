// A modal dialog from the game's template, driven by the game's own
// dialog procedure.
#include <gtk/gtk.h>

#include <map>

#include "platform/gtk/gtk_frontend.h"

namespace platform {

namespace {

// Pixels per dialog unit, across and down, for a 9-point font.
constexpr double kUnitX = 2.0;
constexpr double kUnitY = 2.0;

// Stands between GTK's signals and the game's dialog procedure. It keeps a reference to the
// procedure and borrows the loop, so it must not outlive either; DialogBox holds it on its stack
// for one dialog.
class GtkDialogHost : public DialogHost {
public:
    GtkDialogHost(const DialogProc& procedure, GMainLoop* loop) : procedure_(procedure), loop_(loop) {}

    void SetCheck(int32_t id, bool checked) override {
        const auto it = toggles_.find(id);
        // An id that belongs to no check box or radio button is ignored here, and GetCheck reports
        // it as unchecked.
        if (it == toggles_.end()) return;
        // Setting a mark is not a click.
        ++quiet_;
        // GTK emits "clicked" from inside this call, and for a radio button also from the one it
        // switches off. The raised count makes Send drop them all.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(it->second), checked ? TRUE : FALSE);
        --quiet_;
    }
    bool GetCheck(int32_t id) const override {
        const auto it = toggles_.find(id);
        return it != toggles_.end() && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(it->second));
    }
    void EndDialog(int32_t result) override {
        // The first result stands; later calls change nothing.
        if (ended_) return;
        ended_ = true;
        result_ = result;
        // The procedure may end the dialog while handling InitDialog, before the loop runs.
        // DialogBox then sees Ended() and never starts it.
        if (g_main_loop_is_running(loop_)) g_main_loop_quit(loop_);
    }

    void Send(DialogMessage message, int32_t id) {
        // Once the dialog has ended the procedure hears nothing more, even if a signal still
        // arrives while the window is taken down.
        if (!ended_ && quiet_ == 0) procedure_(*this, message, id);
    }
    void AddToggle(int32_t id, GtkWidget* w) { toggles_[id] = w; }
    bool Ended() const { return ended_; }
    int32_t Result() const { return result_; }
    GtkWidget* defaultButton = nullptr;

private:
    const DialogProc& procedure_;
    GMainLoop* loop_;
    std::map<int32_t, GtkWidget*> toggles_;
    int quiet_ = 0;
    bool ended_ = false;
    int32_t result_ = -1;
};

constexpr const char* kIdKey = "pomuru-control";
constexpr int32_t kCancelCommand = 2;  // what Escape sends a dialog

int32_t ControlId(GtkWidget* w) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), kIdKey)); }

void OnClicked(GtkButton* button, gpointer data) {
    // A radio button that was switched off by its neighbour was not clicked.
    if (GTK_IS_RADIO_BUTTON(button) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) return;
    // A check box has already changed its mark by now, so GetCheck inside the procedure gives the
    // new state.
    static_cast<GtkDialogHost*>(data)->Send(DialogMessage::Command, ControlId(GTK_WIDGET(button)));
}

gboolean OnDialogDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkDialogHost*>(data)->Send(DialogMessage::Close, 0);
    // TRUE keeps GTK from destroying the window: the dialog closes only when the procedure calls
    // EndDialog.
    return TRUE;
}

gboolean OnDialogKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
    auto* host = static_cast<GtkDialogHost*>(data);
    if (event->keyval == GDK_KEY_Escape) {
        host->Send(DialogMessage::Command, kCancelCommand);
        return TRUE;
    }
    // Other keys go on to GTK, which moves the focus with Tab and works the controls with Space.
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return FALSE;
    // Enter presses the focused push button, or else the default one, even
    // while a check box has the focus.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    // Check boxes and radio buttons are GtkButtons too, so they have to be excluded by their
    // toggle type.
    const bool pushButton = focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus);
    GtkWidget* target = pushButton ? focus : host->defaultButton;
    // Without a target Enter does nothing, but it is still swallowed.
    if (target) gtk_button_clicked(GTK_BUTTON(target));
    return TRUE;
}

void Place(GtkWidget* fixed, GtkWidget* w, const DialogControl& c) {
    // At two pixels a unit, a control 50 by 14 units becomes 100 by 28 pixels. This is a minimum
    // size: GTK enlarges a control whose label needs more room.
    gtk_widget_set_size_request(w, static_cast<int>(c.width * kUnitX), static_cast<int>(c.height * kUnitY));
    gtk_fixed_put(GTK_FIXED(fixed), w, static_cast<int>(c.x * kUnitX), static_cast<int>(c.y * kUnitY));
}

}  // namespace

// Builds the window from the template, lets the procedure set it up, then runs a nested main loop
// until EndDialog. It blocks the caller and returns the result given to EndDialog.
int32_t GtkFrontEnd::DialogBox(const DialogTemplate& dialog, const DialogProc& procedure) {
    // The last presented frame is painted first, since the game presents no other while this call
    // blocks.
    PaintPresented();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    GtkDialogHost host(procedure, loop);
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), dialog.caption.c_str());
    gtk_window_set_modal(GTK_WINDOW(w), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(w), FALSE);
    gtk_window_set_position(GTK_WINDOW(w), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(w), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (window_) gtk_window_set_transient_for(GTK_WINDOW(w), GTK_WINDOW(window_));

    GtkCssProvider* css = gtk_css_provider_new();
    const std::string style = "* { font-family: \"" + dialog.fontFace + "\", \"IPAPGothic\", \"Noto Sans CJK JP\", sans-serif; font-size: " +
                              std::to_string(dialog.fontPoints) + "pt; }";
    gtk_css_provider_load_from_data(css, style.c_str(), -1, nullptr);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, static_cast<int>(dialog.width * kUnitX), static_cast<int>(dialog.height * kUnitY));
    gtk_container_add(GTK_CONTAINER(w), fixed);

    GList* chain = nullptr;
    GSList* group = nullptr;
    for (const DialogControl& c : dialog.controls) {
        GtkWidget* control = nullptr;
        switch (c.kind) {
        case DialogControlKind::DefaultPushButton:
        case DialogControlKind::PushButton:
            control = gtk_button_new_with_label(c.text.c_str());
            if (c.kind == DialogControlKind::DefaultPushButton) {
                // GTK accepts a widget as the window's default only with this flag, so it must be
                // set before gtk_window_set_default below.
                gtk_widget_set_can_default(control, TRUE);
                host.defaultButton = control;
            }
            break;
        case DialogControlKind::RadioButton:
            // A null group starts a new set. If the first and third of four radio buttons start
            // groups, the sets are {1, 2} and {3, 4}.
            if (c.startsGroup) group = nullptr;
            control = gtk_radio_button_new_with_label(group, c.text.c_str());
            // Read again after each button, because joining changes the head of GTK's list.
            group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(control));
            host.AddToggle(c.id, control);
            break;
        case DialogControlKind::CheckBox:
            control = gtk_check_button_new_with_label(c.text.c_str());
            host.AddToggle(c.id, control);
            break;
        case DialogControlKind::GroupBox:
            control = gtk_frame_new(c.text.c_str());
            gtk_frame_set_label_align(GTK_FRAME(control), c.centredCaption ? 0.5f : 0.0f, 0.5f);
            break;
        }
        gtk_style_context_add_provider(gtk_widget_get_style_context(control), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        if (c.kind != DialogControlKind::GroupBox) {
            // A provider added to one style context does not reach the widget's children, so the
            // label needs it as well or it keeps the desktop's font.
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(control));
            if (label) gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css),
                                                      GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
            g_object_set_data(G_OBJECT(control), kIdKey, GINT_TO_POINTER(c.id));
            // The handlers hold the address of a local; it stays valid because the window and its
            // controls are destroyed before this function returns.
            g_signal_connect(control, "clicked", G_CALLBACK(OnClicked), &host);
            chain = g_list_append(chain, control);
        } else {
            GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(control));
            if (label) gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css),
                                                      GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        }
        Place(fixed, control, c);
    }
    // Tab follows the template's order, not the controls' places.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
    // The style contexts hold references of their own, so the provider lives as long as the
    // controls do.
    g_object_unref(css);

    g_signal_connect(w, "delete-event", G_CALLBACK(OnDialogDelete), &host);
    g_signal_connect(w, "key-press-event", G_CALLBACK(OnDialogKey), &host);
    // Sent once every toggle is registered and before anything is shown, so the procedure can set
    // the opening marks unseen.
    host.Send(DialogMessage::InitDialog, 0);
    if (host.defaultButton) gtk_window_set_default(GTK_WINDOW(w), host.defaultButton);
    // A dialog ended during InitDialog is never shown, and its result is returned all the same.
    if (!host.Ended()) {
        gtk_widget_show_all(w);
        // Starting on the default button makes Enter press it at once, whatever control the
        // template lists first.
        if (host.defaultButton) gtk_widget_grab_focus(host.defaultButton);
        gtk_window_present(GTK_WINDOW(w));
        ++modalDepth_;
        g_main_loop_run(loop);
        --modalDepth_;
    }
    gtk_widget_destroy(w);
    g_main_loop_unref(loop);
    // Let the dialog's window go before anything else is shown.
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    return host.Result();
}

}  // namespace platform
