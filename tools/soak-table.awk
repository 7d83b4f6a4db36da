# The soak's table: reads blocks of "TRACK STEP SEED PROFILE EXITCODE", the quick race's summary
# lines and "END", prints one line per race and a summary per track, and exits 1 when a race did
# not end with its result. Cars are listed in race order; the player's entry is in brackets.

function seconds(text,    parts) {
    if (split(text, parts, ":") != 2) return -1
    return parts[1] * 60 + parts[2]
}

function flush(    line, i, joker, resp, key) {
    if (track == "") return
    ended = (rc == 0 && reward != "")
    if (!ended) failures++
    joker = ""; resp = ""
    for (i = 1; i <= ncars; i++) {
        joker = joker (i > 1 ? " " : "") (carPlayer[i] ? "[" carJoker[i] "]" : carJoker[i])
        resp = resp (i > 1 ? " " : "") (carPlayer[i] ? "[" carResp[i] "]" : carResp[i])
    }
    printf "%-20s %-5s %4s %-8s %-9s %5s %-16s %3s %-13s %-15s %s\n", track, step, seed, profile,
           (ended ? "ended" : "NO END " rc) (badOrder ? "!" : ""), playerPlace == "" ? "-" : playerPlace,
           playerTime == "" ? "-" : playerTime, finished "/" ncars, joker, resp, reward
    key = track
    if (!(key in races)) order[++ntracks] = key
    races[key]++
    if (ended) endedCount[key]++
    carsTotal[key] += ncars
    finishedTotal[key] += finished
    respTotal[key] += respSum
    if (respCarMax > respMax[key]) respMax[key] = respCarMax
    if (ncars > 0 && finished < 3 && ncars == 4) fewFinishers[key]++
    if (profile == "fresh") { freshRaces[key]++; if (playerPlace == 1) freshWins[key]++ }
    else { vetRaces[key]++; vetPlaceSum[key] += playerPlace }
    botJokerTaken[key] += botJokers; botJokerChances[key] += botJokerSeen
    if (penalisedPlayer) penalised[key]++
    if (badOrder) badOrders[key]++
    track = ""
}

BEGIN { failures = 0; ntracks = 0 }

$0 == "END" { flush(); next }

track == "" && NF == 5 {
    track = $1; step = $2; seed = $3; profile = $4; rc = $5
    ncars = 0; finished = 0; reward = ""; playerPlace = ""; playerTime = ""; respSum = 0; respCarMax = 0
    botJokers = 0; botJokerSeen = 0; penalisedPlayer = 0; badOrder = 0; lastTotal = ""
    split("", carJoker); split("", carResp); split("", carPlayer)
    next
}

/^Reward:/ {
    reward = $0
    sub(/^Reward: /, "", reward)
    gsub(/ gold/, "g", reward); gsub(/ trophies/, "t", reward); gsub(/ podium points/, "pp", reward)
    gsub(/ gems/, "gm", reward)
    next
}

# "1. Name (you)  2:10.123 (joker missed: +0:15.000)  joker not taken  respawns 0"
/^[0-9?]+\. / {
    line = $0
    i = ++ncars
    carPlayer[i] = index(line, " (you)  ") > 0
    carResp[i] = line; sub(/.*respawns /, "", carResp[i]); respSum += carResp[i]
    if (carResp[i] + 0 > respCarMax) respCarMax = carResp[i] + 0
    carJoker[i] = "-"
    if (index(line, "  joker taken")) carJoker[i] = "J"
    else if (index(line, "  joker not taken")) carJoker[i] = "n"
    done = index(line, "did not finish") == 0
    total = ""
    if (done && match(line, /  [0-9]+:[0-9][0-9]\.[0-9][0-9][0-9]/)) total = substr(line, RSTART + 2, RLENGTH - 2)
    if (done) {
        finished++
        # Finished cars come first, in order of their total times, each on its own place.
        t = seconds(total)
        if (i != finished || (lastTotal != "" && t < lastTotal) || substr(line, 1, length(i ".")) != i ".") badOrder = 1
        lastTotal = t
    }
    if (carPlayer[i]) {
        playerPlace = line; sub(/\..*/, "", playerPlace)
        playerTime = done ? total : "dnf"
        if (index(line, "joker missed")) { playerTime = playerTime "+pen"; penalisedPlayer = 1 }
    } else if (carJoker[i] != "-" && done) {
        botJokerSeen++
        if (carJoker[i] == "J") botJokers++
    }
    next
}

END {
    flush()
    printf "\nPer track (all steps, seeds and profiles): races that ended; wins of the fresh profile's\n"
    printf "scripted first race; mean place of the veteran; mean cars through the line; respawns per car\n"
    printf "and the most of one car in one race; bots on joker tracks that drove the lane; penalised players;\n"
    printf "races whose printed order contradicts the total times.\n"
    printf "%-20s %5s %5s %9s %9s %8s %8s %8s %9s %5s %5s\n", "track", "races", "ended", "fresh win",
           "vet place", "finished", "resp/car", "car max", "bot joker", "pen", "order"
    for (t = 1; t <= ntracks; t++) {
        k = order[t]
        printf "%-20s %5d %5d %9s %9s %8.2f %8.2f %8d %9s %5d %5s\n", k, races[k], endedCount[k],
               freshRaces[k] ? freshWins[k] + 0 "/" freshRaces[k] : "-",
               vetRaces[k] ? sprintf("%.2f", vetPlaceSum[k] / vetRaces[k]) : "-",
               finishedTotal[k] / races[k], carsTotal[k] ? respTotal[k] / carsTotal[k] : 0, respMax[k],
               botJokerChances[k] ? botJokerTaken[k] "/" botJokerChances[k] : "-", penalised[k],
               badOrders[k] ? "BAD " badOrders[k] : "ok"
        allRaces += races[k]; allEnded += endedCount[k]; allCars += carsTotal[k]; allResp += respTotal[k]
        allBad += badOrders[k]
    }
    printf "%-20s %5d %5d %9s %9s %8s %8.2f\n", "all", allRaces, allEnded, "", "", "", allCars ? allResp / allCars : 0
    if (elapsed != "") printf "%d races in %d s\n", allRaces, elapsed
    if (failures > 0) printf "%d race(s) did not end with a result\n", failures
    if (allBad > 0) printf "%d race(s) printed an order that contradicts the total times\n", allBad
    if (failures > 0 || allBad > 0) exit 1
}
