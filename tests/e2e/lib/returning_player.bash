# A returning player's save at stage 2 (two endings played), made with the test commands so that
# the scripts that source this start where a player comes back. Usage:
#   source lib/returning_player.bash; returning_player "$game" "$data"
returning_player() {
    local game=$1 data=$2
    "$game" --headless --data-dir "$data" --script - >/dev/null <<'SCRIPT'
until-frame 22
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 3000
give gold 2000
buy ball1
buy sec1
buy quality1
play cycle
until-scene ending 60000
until-scene game 60000
wait 2000
play cycle
until-scene ending 60000
until-scene game 60000
wait 2500
tap-at 320 600
wait 600
tap-at 320 600
until-scene ending 60000
until-scene game 60000
wait 2000
SCRIPT
}

# The save has also been through the premium tutorial (its two pages and the guided cycle).

# Lines of a script that take a returning player from the title into the game.
CONTINUE_TO_GAME='until-frame 23
tap btn_start2
until-scene game
wait 2500'
