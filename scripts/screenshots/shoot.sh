# shellcheck shell=bash
# Shared by the screenshot scripts: pictures of a rectangle of the X screen
# taken only once it has stopped changing, so that no draw or box half painted
# is taken. Source it; the caller sets work (a scratch folder, where the
# game's output goes as game.log) and deadline_seconds.
#   fail MESSAGE          says why the pictures cannot be made, with the game's
#                         output, and ends the script
#   settle WxH+X+Y        waits until the rectangle shows the same pixels twice,
#                         0.3 s apart; the last capture is left in $work/shot.png
#   shoot WxH+X+Y FILE    saves the rectangle as FILE once it has settled

fail() {
    echo "screenshots: FAIL: $*" >&2
    [[ -s $work/game.log ]] && sed 's/^/    game: /' "$work/game.log" >&2
    exit 1
}

settle() {
    local rectangle=$1 end=$((SECONDS + deadline_seconds)) previous='' sum
    while :; do
        /usr/bin/import -window root -crop "$rectangle" +repage "$work/shot.png"
        sum=$(/usr/bin/convert "$work/shot.png" rgb:- | md5sum)
        [[ $sum == "$previous" ]] && return 0
        ((SECONDS < end)) || fail "the screen did not settle within $deadline_seconds s"
        previous=$sum
        sleep 0.3
    done
}

shoot() {
    settle "$1"
    mv "$work/shot.png" "$2"
}
