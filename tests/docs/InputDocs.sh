#!/bin/sh
# Every way to play is written down: the README and both languages' manual page
# of the game name each controller button, the full-screen keys, the player's
# own keys and the mouse, and the help sheet's painter names the buttons too.
#
#   InputDocs.sh SOURCE_DIR
set -u
ROOT=$1
failed=0
need() {
    file=$1
    shift
    for word in "$@"; do
        if ! grep -q -F -- "$word" "$ROOT/$file"; then
            echo "$file does not name $word"
            failed=1
        fi
    done
}
buttons="LB RB LT RT Start Back D-pad"
need README.md $buttons F11 Alt+Enter "[Keys]" "right button" wheel drag TORVANE_TEST_PAD
need packaging/torvane.6 $buttons F11 Alt+Enter "[Keys]" "right button" wheel drag Camera1 PageDown
need packaging/fr/torvane.6 LB RB LT RT Start Back Croix F11 Alt+Entrée "[Keys]" "bouton droit" molette glisser \
    Camera1 PageDown
need packaging/torvane-setup.6 Tab "D-pad" FullScreen
need packaging/fr/torvane-setup.6 Tab croix FullScreen
need tools/assets/pictures/Interface.cpp '"LB"' '"RB"' '"LT"' '"RT"' '"Start"' '"Back"' '"F11"' "souris"
need packaging/org.torvane.Torvane.metainfo.xml "<control>keyboard</control>" "<control>gamepad</control>" \
    "<control>pointing</control>"
exit $failed
