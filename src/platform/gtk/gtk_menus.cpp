// The main window's menu bar, its shortcuts, the right-button popup menu,
// the window icon and the help page in the desktop's browser.
#include <gtk/gtk.h>

#include "platform/gtk/gtk_frontend.h"

namespace platform {

namespace {

GtkFrontEnd* Self(gpointer data) { return static_cast<GtkFrontEnd*>(data); }

// The game writes the mnemonic as "&X"; GTK wants "_X", and a plain "_"
// doubled.
std::string Mnemonic(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '_') {
            out += "__";
        } else if (c == '&') {
            out += '_';
        } else {
            out += c;
        }
    }
    return out;
}

constexpr const char* kCommandKey = "pomuru-command";
constexpr const char* kMnemonicKey = "pomuru-mnemonic";

// The letter after "&", lower case; 0 for none.
guint MnemonicKey(const std::string& text) {
    const size_t amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) return 0;
    return gdk_keyval_to_lower(gdk_unicode_to_keyval(static_cast<unsigned char>(text[amp + 1])));
}

// An item whose label shares its row with the shortcut column is not the
// label's direct parent, so GTK does not know its mnemonic: the open menu
// looks the letter up itself.
gboolean OnMenuKey(GtkWidget* menu, GdkEventKey* event, gpointer) {
    if ((event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0) return FALSE;
    const guint key = gdk_keyval_to_lower(event->keyval);
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* hit = nullptr;
    for (GList* c = children; c && !hit; c = c->next) {
        if (GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(c->data), kMnemonicKey)) == key && key != 0)
            hit = GTK_WIDGET(c->data);
    }
    g_list_free(children);
    if (!hit) return FALSE;
    gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), hit);
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), hit, TRUE);
    return TRUE;
}

void OnItemActivate(GtkMenuItem* item, gpointer data) {
    const auto command = static_cast<int32_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kCommandKey)));
    Self(data)->ItemChosen(command);
}

void OnMenuShow(GtkWidget*, gpointer data) { Self(data)->MenuShown(true); }
void OnMenuHide(GtkWidget*, gpointer data) { Self(data)->MenuShown(false); }

void TrackShown(GtkWidget* menu, GtkFrontEnd* fe) {
    g_signal_connect(menu, "show", G_CALLBACK(OnMenuShow), fe);
    g_signal_connect(menu, "hide", G_CALLBACK(OnMenuHide), fe);
    g_signal_connect(menu, "key-press-event", G_CALLBACK(OnMenuKey), nullptr);
}

struct AccelTarget {
    GtkFrontEnd* fe;
    int32_t command;
};

gboolean OnAccel(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
    const auto* target = static_cast<const AccelTarget*>(data);
    WindowEvent e;
    e.kind = WindowEvent::Kind::Command;
    e.value = target->command;
    target->fe->Push(std::move(e));
    return TRUE;
}

void FreeAccelTarget(gpointer data, GClosure*) { delete static_cast<AccelTarget*>(data); }

gboolean QuitPopupLoop(gpointer data) {
    Self(data)->PopupClosed();
    return G_SOURCE_REMOVE;
}

void OnPopupDeactivate(GtkMenuShell*, gpointer data) {
    // The chosen item is activated right after the menu deactivates; the
    // loop ends once that has happened.
    g_idle_add(QuitPopupLoop, data);
}

}  // namespace

GtkWidget* GtkFrontEnd::BuildMenuItem(const MenuItem& item) {
    if (item.kind == MenuItem::Kind::Separator) return gtk_separator_menu_item_new();
    if (item.kind == MenuItem::Kind::Popup) {
        GtkWidget* w = gtk_menu_item_new_with_mnemonic(Mnemonic(item.text).c_str());
        GtkWidget* sub = gtk_menu_new();
        TrackShown(sub, this);
        for (const MenuItem& child : item.items) gtk_menu_shell_append(GTK_MENU_SHELL(sub), BuildMenuItem(child));
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
        return w;
    }
    // The shortcut column shows the game's own text ("Ctr+T", "ESC"), not
    // GTK's names for the keys.
    const size_t tab = item.text.find('\t');
    GtkWidget* w = gtk_menu_item_new();
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
    GtkWidget* label = gtk_label_new_with_mnemonic(Mnemonic(item.text.substr(0, tab)).c_str());
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), w);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    if (tab != std::string::npos) {
        GtkWidget* shortcut = gtk_label_new(item.text.substr(tab + 1).c_str());
        gtk_style_context_add_class(gtk_widget_get_style_context(shortcut), "accelerator");
        gtk_widget_set_halign(shortcut, GTK_ALIGN_END);
        gtk_box_pack_end(GTK_BOX(row), shortcut, FALSE, FALSE, 0);
    }
    gtk_container_add(GTK_CONTAINER(w), row);
    g_object_set_data(G_OBJECT(w), kCommandKey, GINT_TO_POINTER(item.id));
    g_object_set_data(G_OBJECT(w), kMnemonicKey, GUINT_TO_POINTER(MnemonicKey(item.text.substr(0, tab))));
    g_signal_connect(w, "activate", G_CALLBACK(OnItemActivate), this);
    return w;
}

GtkWidget* GtkFrontEnd::BuildMenuBar(const Menu& menu) {
    GtkWidget* bar = gtk_menu_bar_new();
    for (const MenuItem& popup : menu.popups) gtk_menu_shell_append(GTK_MENU_SHELL(bar), BuildMenuItem(popup));
    return bar;
}

void GtkFrontEnd::SetMenuBar(const Menu* menu) {
    if (!box_) return;
    if (menuBar_) {
        gtk_widget_destroy(menuBar_);
        menuBar_ = nullptr;
        // A menu of the bar goes with it; none may keep holding the game.
        menusShown_ = 0;
    }
    if (!menu) return;
    menuBar_ = BuildMenuBar(*menu);
    gtk_box_pack_start(GTK_BOX(box_), menuBar_, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(box_), menuBar_, 0);
    if (gtk_widget_get_visible(window_)) gtk_widget_show_all(menuBar_);
}

void GtkFrontEnd::ItemChosen(int32_t command) {
    if (popupChoice_) {
        *popupChoice_ = command;
        return;
    }
    WindowEvent e;
    e.kind = WindowEvent::Kind::Command;
    e.value = command;
    Push(std::move(e));
}

void GtkFrontEnd::LoadAccelerators(const std::vector<Accelerator>& table) {
    if (!window_) return;
    // Closures on the window's own group, unlike menu-item accelerators,
    // keep working when full screen takes the menu bar away.
    if (accelGroup_) {
        gtk_window_remove_accel_group(GTK_WINDOW(window_), accelGroup_);
        g_object_unref(accelGroup_);
    }
    accelGroup_ = gtk_accel_group_new();
    for (const Accelerator& a : table) {
        const guint key = gdk_keyval_to_lower(gdk_keyval_from_name(a.key.c_str()));
        if (key == GDK_KEY_VoidSymbol || key == 0) continue;
        const auto mods = static_cast<GdkModifierType>((a.ctrl ? GDK_CONTROL_MASK : 0) | (a.alt ? GDK_MOD1_MASK : 0));
        auto connect = [&](guint keyval) {
            GClosure* closure = g_cclosure_new(G_CALLBACK(OnAccel), new AccelTarget{this, a.command}, FreeAccelTarget);
            gtk_accel_group_connect(accelGroup_, keyval, mods, GtkAccelFlags(0), closure);
        };
        connect(key);
        // Enter on the keypad is the same key to the player.
        if (key == GDK_KEY_Return) connect(GDK_KEY_KP_Enter);
    }
    gtk_window_add_accel_group(GTK_WINDOW(window_), accelGroup_);
}

void GtkFrontEnd::KeepTriggerEvent(const GdkEvent* event) {
    if (trigger_) gdk_event_free(trigger_);
    trigger_ = gdk_event_copy(event);
}

void GtkFrontEnd::PopupClosed() {
    if (popupLoop_ && g_main_loop_is_running(popupLoop_)) g_main_loop_quit(popupLoop_);
}

int32_t GtkFrontEnd::TrackPopupMenu(const MenuItem& popup, Point at) {
    PaintPresented();
    if (!window_ || !area_ || !gtk_widget_get_window(area_)) return 0;
    int32_t choice = 0;
    GtkWidget* menu = gtk_menu_new();
    TrackShown(menu, this);
    for (const MenuItem& item : popup.items) gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildMenuItem(item));
    gtk_menu_attach_to_widget(GTK_MENU(menu), area_, nullptr);
    gtk_widget_show_all(menu);
    popupLoop_ = g_main_loop_new(nullptr, FALSE);
    popupChoice_ = &choice;
    ++modalDepth_;
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnPopupDeactivate), this);
    if (trigger_) {
        gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger_);
    } else {
        // Without the press event, the menu opens at the game's point.
        const int w = gtk_widget_get_allocated_width(area_), h = gtk_widget_get_allocated_height(area_);
        const double scale = std::max(0.01, std::min(w / 640.0, h / 480.0));
        GdkRectangle rect{static_cast<int>((w - 640 * scale) / 2 + at.x * scale),
                          static_cast<int>((h - 480 * scale) / 2 + at.y * scale), 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(area_), &rect, GDK_GRAVITY_NORTH_WEST,
                               GDK_GRAVITY_NORTH_WEST, nullptr);
    }
    if (gtk_widget_get_visible(menu)) g_main_loop_run(popupLoop_);
    --modalDepth_;
    popupChoice_ = nullptr;
    gtk_widget_destroy(menu);
    g_main_loop_unref(popupLoop_);
    popupLoop_ = nullptr;
    if (trigger_) {
        gdk_event_free(trigger_);
        trigger_ = nullptr;
    }
    return choice;
}

void GtkFrontEnd::SetIcon(std::span<const std::span<const uint8_t>> pngs) {
    if (!window_) return;
    // Every size drawn for itself: the desktop takes the one nearest to
    // what it shows (a title bar's 16 pixels, a switcher's 48) rather than
    // shrinking the large one into a blur.
    GList* icons = nullptr;
    for (const std::span<const uint8_t> png : pngs) {
        if (png.empty()) continue;
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
        if (!loader) continue;
        const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
        const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
        GdkPixbuf* icon = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
        if (icon) icons = g_list_append(icons, g_object_ref(icon));
        g_object_unref(loader);
    }
    if (icons) gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
    g_list_free_full(icons, g_object_unref);
}

bool GtkFrontEnd::OpenInBrowser(const std::string& absolutePath) {
    gchar* uri = g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr);
    if (!uri) return false;
    GError* error = nullptr;
    const gboolean shown = gtk_show_uri_on_window(window_ ? GTK_WINDOW(window_) : nullptr, uri, GDK_CURRENT_TIME, &error);
    if (error) g_error_free(error);
    g_free(uri);
    return shown != FALSE;
}

}  // namespace platform
