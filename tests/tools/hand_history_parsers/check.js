'use strict'
// Reads a hand history with an independent parser (hhp, from the npm registry) and checks every
// hand against what the core played, as quendal-sim's --trace printed it: the blinds, the button,
// every seat's stack before and after, every chip put in, returned and collected, the pots, the
// winners, the board and the cards shown.
//
// Usage: node check.js QUENDAL_FILE KNOWN_SITE_FILE TRACE_FILE [...]
//   for each run of the simulator, QUENDAL_FILE and KNOWN_SITE_FILE: the same games written
//   with each header (--hand-history-header quendal and known-site); TRACE_FILE: its output.
// Prints what the parser accepts and the kinds of hands seen, then "N passed, N failed".
//
// hhp reads the real-money form of the layout only: the blinds of the header with a currency
// sign, and the table line without the play-money mark. So besides what it accepts as written,
// each hand is given to it with those two lines in its real-money form and every other line as
// written. It does not know numbered side pots ("side pot-1" when there are several) nor a
// blind that puts a seat all in ("posts big blind 30 and is all-in"); those lines are read
// here, and counted.
const fs = require('fs')
const hhp = require('hhp')

const runs = process.argv.slice(2)
if (runs.length === 0 || runs.length % 3 !== 0) {
  console.error('usage: node check.js QUENDAL_FILE KNOWN_SITE_FILE TRACE_FILE [...]')
  process.exit(2)
}
let passed = 0
let failed = 0
const failures = []
function check(ok, what) {
  if (ok) {
    passed++
  } else {
    failed++
    if (failures.length < 40) failures.push(what)
  }
}

function readText(file) {
  return fs.readFileSync(file, 'utf8')
}

// The file's hands, each as its lines, the byte order mark left out.
function handsOf(text) {
  return hhp.extractHands(text.replace(/^\uFEFF/, ''))
}

// The simulator's trace: one entry per hand with its blinds, button, board, cards shown and
// the stacks at its end, and the match it belongs to.
function readTrace(text) {
  const hands = []
  let hand = null
  let matchIndex = 0
  for (const line of text.split('\n')) {
    let m
    if ((m = line.match(/^hand (\d+): blinds (\d+)\/(\d+), button (.+) \(seat (\d+)\)$/))) {
      if (m[1] === '1') matchIndex++
      hand = {
        number: Number(m[1]),
        match: matchIndex,
        sb: Number(m[2]),
        bb: Number(m[3]),
        button: Number(m[5]),
        board: [],
        shown: {},
        stacks: null,
      }
      hands.push(hand)
    } else if (hand && (m = line.match(/^ {2}board: (.+)$/))) {
      hand.board = m[1] === 'none' ? [] : m[1].split(' ')
    } else if (hand && (m = line.match(/^ {2}shown: (.+) (\S\S) (\S\S),/))) {
      hand.shown[m[1]] = [m[2], m[3]]
    } else if (hand && (m = line.match(/^ {2}stacks: (.+)$/))) {
      hand.stacks = m[1].split(', ').map((entry) => {
        const at = entry.lastIndexOf(' ')
        return { name: entry.slice(0, at), chips: Number(entry.slice(at + 1)) }
      })
    }
  }
  return hands
}

// The real-money form hhp reads: a currency sign on the header's blinds, no play-money mark.
function asRealMoney(lines) {
  const out = lines.slice()
  out[0] = out[0].replace(/\((\d+)\/(\d+)\)/, '($$$1/$$$2)')
  if (out.length > 1) out[1] = out[1].replace(' (Play Money) ', ' ')
  return out
}

const accepted = (hands, convert) => hands.filter((h) => hhp.canParse(convert(h))).length
const same = (h) => h
const report = { hands: 0, quendalAsWritten: 0, quendalRealMoney: 0, siteAsWritten: 0,
  siteRealMoney: 0 }
const kinds = { walks: 0, foldsToARaise: 0, oneSidePot: 0, severalSidePots: 0, splitPots: 0,
  headsUp: 0, showdowns: 0, allIns: 0, numberedSidePotLines: 0, allInBlindLines: 0 }
const actionsOf = (h) => [...h.preflop, ...h.flop, ...h.turn, ...h.river, ...h.showdown]

for (let r = 0; r < runs.length; r += 3) checkRun(runs[r], runs[r + 1], runs[r + 2])

console.log(
  `[figures] hhp accepts, of ${report.hands} hands: with the Quendal header ` +
    `${report.quendalAsWritten} as written, ${report.quendalRealMoney} in real-money form; ` +
    `with the known site's header ${report.siteAsWritten} as written, ` +
    `${report.siteRealMoney} in real-money form`,
)
console.log('[figures] hhp checked hands: ' +
  Object.entries(kinds).map(([k, v]) => `${k} ${v}`).join(', '))
for (const kind of ['walks', 'foldsToARaise', 'oneSidePot', 'severalSidePots', 'splitPots',
  'headsUp', 'showdowns', 'allIns']) {
  check(kinds[kind] > 0, `the games hold ${kind}`)
}
for (const f of failures) console.log('FAIL: ' + f)
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed === 0 ? 0 : 1)

function checkRun(quendalFile, siteFile, traceFile) {
  const quendalHands = handsOf(readText(quendalFile))
  const siteHands = handsOf(readText(siteFile))
  const trace = readTrace(readText(traceFile))

  // ---- What the parser accepts with each header
  report.hands += quendalHands.length
  report.quendalAsWritten += accepted(quendalHands, same)
  const quendalRealMoney = accepted(quendalHands, asRealMoney)
  report.quendalRealMoney += quendalRealMoney
  report.siteAsWritten += accepted(siteHands, same)
  const siteRealMoney = accepted(siteHands, asRealMoney)
  report.siteRealMoney += siteRealMoney
  check(quendalHands.length > 0, 'the history holds hands')
  check(quendalRealMoney === 0, 'no hand with the Quendal header is taken for a known site')
  check(siteRealMoney === siteHands.length, 'every hand with the known site header is read')

  // ---- The two headers give the same file but for the header's first word and the numbers
  check(quendalHands.length === siteHands.length, 'both files hold the same hands')
  const headerRx = /^(\S+) Hand #(\d+):  (.*)$/
  const numbers = { quendal: [], site: [] }
  for (let i = 0; i < Math.min(quendalHands.length, siteHands.length); i++) {
    const q = quendalHands[i]
    const s = siteHands[i]
    const qh = q[0].match(headerRx)
    const sh = s[0].match(headerRx)
    check(qh && sh && qh[1] === 'Quendal' && sh[1] !== 'Quendal', `hand ${i}: the header words`)
    if (!qh || !sh) continue
    numbers.quendal.push(BigInt(qh[2]))
    numbers.site.push(BigInt(sh[2]))
    // The date too: the two runs need not start in the same second.
    const game = (text) => text.replace(/ - \d{4}\/.*$/, '')
    check(game(qh[3]) === game(sh[3]) && q.slice(1).join('\n') === s.slice(1).join('\n'),
      `hand ${i}: the files differ only in the header's first word, number and date`)
  }
  for (const [which, list] of Object.entries(numbers)) {
    const increasing = list.every((n, i) => i === 0 || n > list[i - 1])
    const inRange = list.every((n) => n >= 10n ** 17n && n < 2n ** 63n)
    check(increasing && inRange, `${which}: the hand numbers increase, 18 digits under 2^63`)
  }

  // ---- Every hand against the core
  // The trace's hands the player was dealt into, in order: the history's hands.
  const played = []
  const startOf = new Map()  // trace hand -> its stacks at the start (null: the match's first hand)
  for (let i = 0; i < trace.length; i++) {
    const before = i > 0 && trace[i - 1].match === trace[i].match ? trace[i - 1].stacks : null
    startOf.set(trace[i], before)
    const you = before ? before.find((s) => s.name === 'You') : null
    if (!before || (you && you.chips > 0)) played.push(trace[i])
  }
  check(played.length === siteHands.length,
    `one history hand for each hand the player was dealt into (${played.length} played, ` +
      `${siteHands.length} written)`)

  for (let i = 0; i < Math.min(played.length, siteHands.length); i++) {
    const core = played[i]
    const lines = asRealMoney(siteHands[i])
    const where = `hand ${i} (the match's hand ${core.number}): `
    let h
    try {
      h = hhp.parseHand(lines)
    } catch (err) {
      check(false, where + 'hhp failed: ' + err.message)
      continue
    }
    if (!h || !h.info) {
      check(false, where + 'hhp read no header')
      continue
    }
    check(h.info.sb === core.sb && h.info.bb === core.bb, where + 'the blinds')
    check(h.table && h.table.button === core.button + 1, where + 'the button')

    // Every line is read by the parser, but the ones that carry nothing it keeps and the
    // numbered side pots it does not know.
    const read = new Set()
    const mark = (item) => item && item.metadata && read.add(item.metadata.lineno)
    mark(h.info)
    mark(h.table)
    mark(h.holecards)
    h.seats.forEach(mark)
    h.posts.forEach(mark)
    actionsOf(h).forEach(mark)
    h.summary.forEach(mark)
    const sidePotCollected = new Map()
    const allInBlinds = []
    let numberedTotals = null
    for (let n = 0; n < lines.length; n++) {
      if (read.has(n)) continue
      const line = lines[n]
      let m
      if (/^\*\*\* (HOLE CARDS|FLOP|TURN|RIVER|SHOW DOWN|SUMMARY) \*\*\*/.test(line) ||
          /^Board \[/.test(line) || /: doesn't show hand$/.test(line)) {
        continue
      }
      if ((m = line.match(/^(.+): posts (small|big) blind (\d+) and is all-in$/))) {
        allInBlinds.push({ player: m[1], amount: Number(m[3]) })
        kinds.allInBlindLines++
        continue
      }
      if ((m = line.match(/^(.+) collected (\d+) from side pot-\d+$/))) {
        sidePotCollected.set(m[1], (sidePotCollected.get(m[1]) || 0) + Number(m[2]))
        kinds.numberedSidePotLines++
        continue
      }
      if ((m = line.match(/^Total pot (\d+) Main pot \d+\.( Side pot-\d+ \d+\.){2,} \| Rake 0$/))) {
        numberedTotals = Number(m[1])
        kinds.numberedSidePotLines++
        continue
      }
      check(false, where + 'a line hhp does not read: ' + line)
    }

    // Stacks before: the trace's at the end of the hand before, or all alike at a match's start.
    const start = startOf.get(core)
    const seatNames = core.stacks.map((s) => s.name)
    const dealt = start ? start.filter((s) => s.chips > 0).map((s) => s.name) : seatNames
    check(h.seats.length === dealt.length, where + 'the seats dealt in')
    const stackBefore = {}
    for (const seat of h.seats) {
      stackBefore[seat.player] = seat.chips
      check(seatNames[seat.seatno - 1] === seat.player, where + `seat ${seat.seatno} is ${seat.player}`)
      if (start) {
        check(start[seat.seatno - 1].chips === seat.chips, where + `${seat.player}'s stack before`)
      } else {
        check(seat.chips === h.seats[0].chips, where + 'a match starts with equal stacks')
      }
    }

    // Chips in, back and won, street by street from the parser's actions.
    const putIn = {}
    const won = {}
    for (const seat of h.seats) {
      putIn[seat.player] = 0
      won[seat.player] = 0
    }
    let onStreet = {}
    for (const post of [...h.posts, ...allInBlinds]) {
      putIn[post.player] += post.amount
      onStreet[post.player] = (onStreet[post.player] || 0) + post.amount
    }
    let raised = false
    let allIn = false
    for (const street of ['preflop', 'flop', 'turn', 'river', 'showdown']) {
      if (street !== 'preflop') onStreet = {}
      for (const a of h[street]) {
        const before = onStreet[a.player] || 0
        if (a.type === 'raise') {
          raised = true
          const highest = Math.max(0, ...Object.values(onStreet))
          check(a.amount === a.raiseTo - highest, where + 'a raise by what it tops: ' + a.metadata.raw)
          putIn[a.player] += a.raiseTo - before
          onStreet[a.player] = a.raiseTo
        } else if (a.type === 'bet' || a.type === 'call') {
          putIn[a.player] += a.amount
          onStreet[a.player] = before + a.amount
        } else if (a.type === 'bet-returned') {
          putIn[a.player] -= a.amount
        } else if (a.type === 'collect') {
          won[a.player] += a.amount
        }
        if (a.allin) allIn = true
      }
    }
    for (const [name, chips] of sidePotCollected) won[name] += chips

    let pot = 0
    let collected = 0
    for (const seat of h.seats) {
      const name = seat.player
      pot += putIn[name]
      collected += won[name]
      const after = core.stacks.find((s) => s.name === name).chips
      check(stackBefore[name] - putIn[name] + won[name] === after,
        where + `${name}: ${stackBefore[name]} - ${putIn[name]} + ${won[name]} is not ${after}`)
    }
    const total = h.summary.find((s) => s.type === 'pot')
    const totalPot = total ? total.amount : numberedTotals
    check(totalPot === pot && collected === pot, where + `the pot ${totalPot}: ${pot} in, ${collected} won`)
    check(!total || !total.rake, where + 'no rake')

    // The winners: who collected, in the summary as in the action.
    const winners = Object.keys(won).filter((n) => won[n] > 0).sort()
    // Heads-up the button is the small blind, "(button) (small blind)" as the layout writes it;
    // hhp takes one of the two for a part of the name.
    const summaryWinners = h.summary
      .filter((s) => (s.type === 'collected' || s.won) && s.amount > 0)
      .map((s) => ({ ...s, player: s.player.replace(/ \(button\)$/, '') }))
    check(JSON.stringify(summaryWinners.map((s) => s.player).sort()) === JSON.stringify(winners),
      where + 'the summary names the winners')
    for (const s of summaryWinners) check(s.amount === won[s.player], where + `${s.player} won ${s.amount}`)

    // The board and the cards shown.
    const board = h.board
      ? [h.board.card1, h.board.card2, h.board.card3, h.board.card4, h.board.card5].filter(Boolean)
      : []
    check(board.join(' ') === core.board.join(' '), where + `the board ${board} is ${core.board}`)
    const shows = h.showdown.filter((a) => a.type === 'show')
    for (const show of shows) {
      const cards = core.shown[show.player]
      check(cards && cards[0] === show.card1 && cards[1] === show.card2, where + `${show.player} shows`)
    }

    // The kinds of hands seen.
    const contenders = shows.length
    const summaryPot = total || {}
    if (contenders === 0 && !raised && h.preflop.every((a) => a.type === 'fold' || a.type === 'bet-returned' || a.type === 'collect') && board.length === 0) kinds.walks++
    if (contenders === 0 && raised && board.length === 0) kinds.foldsToARaise++
    if (summaryPot.single === false) kinds.oneSidePot++
    if (numberedTotals !== null) kinds.severalSidePots++
    if (contenders > 1 && winners.length > 1 && summaryPot.single === true) kinds.splitPots++
    if (h.seats.length === 2) kinds.headsUp++
    if (contenders > 1) kinds.showdowns++
    if (allIn) kinds.allIns++
  }

}
