// ぽむるパネル: the game on the desktop.
#include "app/frame_loop.h"
#include "app/game.h"
#include "platform/gtk/gtk_frontend.h"

int main() {
    platform::GtkFrontEnd frontEnd;
    app::Game game(frontEnd);
    return app::ProgramEntry(game);
}
