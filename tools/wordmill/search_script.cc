/*
 * Holds the browser script that answers queries over the word index, and hands it out as one
 * constant text. On a page with a search form, each change of the input is parsed into groups of
 * terms; the script then loads word files, postings files and page tables in turn, since each step
 * names the files the next one needs. Pages that hold every wanted group and no excluded one are
 * ranked and listed. On a page without the form, the same script opens a word's page on a
 * double-click and marks the line that a result link asks for.
 */
#include "wordmill/search_script.h"

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kScript = R"SCRIPT(// The search box of the word index.
var wordmill = (function () {
  "use strict";
  var files = {}, words = {}, postings = {}, pages = [];
  var shownSuggestions = 10, shownResults = 50, pagesPerTable = 40, generation = 0;

  function load(file, done) {
    var state = files[file];
    if (state === true) return done();
    if (state) return state.push(done);
    files[file] = [done];
    var script = document.createElement("script");
    script.src = "search/" + file + ".js";
    script.onload = script.onerror = function () {
      var waiting = files[file];
      files[file] = true;
      waiting.forEach(function (f) { f(); });
    };
    document.head.appendChild(script);
  }
  function loadAll(names, done) {
    var left = names.length;
    if (left === 0) return done();
    names.forEach(function (name) { load(name, function () { if (--left === 0) done(); }); });
  }
  // As the index folds: case folded (a final sigma too), compatibility forms spelled out,
  // accents of Latin, Greek and Cyrillic letters and strokes dropped.
  function fold(text) {
    return text.toUpperCase().toLowerCase().normalize("NFKD")
        .replace(/[\u0300-\u036f]/g, "").normalize("NFC").replace(/\u03c2/g, "\u03c3")
        .replace(/[\u0142\u0111\u00f8\u0127\u0167]/g, function (c) {
          return { "\u0142": "l", "\u0111": "d", "\u00f8": "o", "\u0127": "h", "\u0167": "t" }[c];
        });
  }
  function safeName(text) {
    var name = "";
    for (var c of text) {
      if (/[a-z0-9]/.test(c)) { name += c; continue; }
      var code = c.codePointAt(0);
      name += code <= 0xffff ? "_" + code.toString(16).padStart(4, "0")
                             : "__" + code.toString(16).padStart(6, "0");
    }
    return name;
  }
  function prefixOf(key) { return Array.from(key).slice(0, 2).join(""); }
  function wordFile(key) { return "w_" + safeName(prefixOf(key)); }
  var wordPattern = /[\p{L}\p{N}][\p{L}\p{N}\p{M}]*/gu;
  function partsOf(text) { return text.match(wordPattern) || []; }
  // The terms of a piece of a query: words and the numbers, dates and addresses written
  // whole (with their parts, looked for when the index does not hold them whole).
  function termsOf(text) {
    var terms = [];
    text.split(/\s+/).forEach(function (piece) {
      piece = fold(piece).replace(/^[^\p{L}\p{N}+-]+|[^\p{L}\p{N}]+$/gu, "")
          .replace(/^[+-](?!\d)/, "");
      if (!piece) return;
      var parts = partsOf(piece);
      if (parts.length === 1 && parts[0] === piece) terms.push({ key: piece, parts: null });
      else if (parts.length) terms.push({ key: piece, parts: parts });
    });
    return terms;
  }
  // A query: words, phrases in double quotes, and words or phrases after "-" that the pages
  // must not hold. A word in quotes is looked for as written, without its inflected forms. Each is a group whose terms must stand one after another in a page
  // (a word's group holds one term).
  function parseQuery(query) {
    var groups = [], pattern = /(-?)"([^"]*)"?|(\S+)/g, match;
    while ((match = pattern.exec(query))) {
      var text = match[3] !== undefined ? match[3] : match[2];
      var without = match[3] !== undefined ? /^-[^\d\s-]/.test(text) : match[1] === "-";
      if (without && match[3] !== undefined) text = text.slice(1);
      var terms = termsOf(text);
      if (!terms.length) continue;
      if (match[3] !== undefined || terms.length === 1) {
        terms.forEach(function (t) {
          groups.push({ text: text, terms: [t], without: without, phrase: false,
                        exact: match[3] === undefined });
        });
      } else {
        groups.push({ text: text, terms: terms, without: without, phrase: true });
      }
    }
    return groups;
  }
  var pairedScript = /^[\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uac00-\ud7af\u{20000}-\u{2ffff}]+$/u;
  // The keys of a group with their places in a page, counted from the first: a number
  // written whole stands at its first part's place, a run of Chinese or Japanese letters
  // is found by its pairs of letters.
  function keysOf(group) {
    var keys = [], place = 0;
    group.terms.forEach(function (t) {
      var letters = Array.from(t.key);
      if (letters.length > 2 && pairedScript.test(t.key)) {
        for (var i = 0; i + 1 < letters.length; ++i) {
          keys.push({ key: letters[i] + letters[i + 1], place: place++ });
        }
        return;
      }
      if (!t.parts && !group.phrase && !group.without && !group.exact) {
        t.forms = formsOf(t.key);
        keys.push({ key: t.key, place: place++, forms: t.forms });
        return;
      }
      if (!t.parts || entryOf(t.key)) {
        keys.push({ key: t.key, place: place });
        place += t.parts ? t.parts.length : 1;
        return;
      }
      t.parts.forEach(function (p) { keys.push({ key: p, place: place++ }); });
    });
    return keys;
  }
  function filesOf(group) {
    var needed = [];
    group.terms.forEach(function (t) {
      needed.push(wordFile(t.key));
      (t.parts || []).forEach(function (p) { needed.push(wordFile(p)); });
      var letters = Array.from(t.key);
      if (letters.length > 2 && pairedScript.test(t.key)) {
        for (var i = 0; i + 1 < letters.length; ++i) needed.push(wordFile(letters[i] + letters[i + 1]));
      }
    });
    return needed;
  }
  // A word's entry: [key, spelling ("" when the key), occurrences, pages, word page,
  // postings file, stems, section name (when not the key)].
  function displayOf(entry) { return entry[1] || entry[0]; }
  function linkOf(entry) { return "i_-" + entry[4] + ".htm#" + (entry[7] || entry[0]); }
  function entryOf(key) {
    var list = words[prefixOf(key)] || [];
    for (var i = 0; i < list.length; ++i) if (list[i][0] === key) return list[i];
    return null;
  }
  // A word with its stems: the index joins the words of one stem, which begin alike.
  function stemsOf(entry) { return [entry[0]].concat(entry[6] ? entry[6].split(" ") : []); }
  // The inflected forms of a word the index holds: the other words that share a stem with it.
  function formsOf(key) {
    var entry = entryOf(key);
    if (!entry) return [];
    var stems = new Set(stemsOf(entry));
    return words[prefixOf(key)].filter(function (w) {
      return w[0] !== key && stemsOf(w).some(function (s) { return stems.has(s); });
    }).map(function (w) { return w[0]; });
  }
  function element(name, text) {
    var e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function link(href, text) {
    var a = element("a", text);
    a.href = href;
    return a;
  }
  function suggest(box, term) {
    box.textContent = "";
    if (!term) return;
    var list = (words[prefixOf(term)] || []).filter(function (w) {
      return w[0].lastIndexOf(term, 0) === 0;
    });
    list.sort(function (a, b) { return b[2] - a[2] || (a[0] < b[0] ? -1 : 1); });
    list.slice(0, shownSuggestions).forEach(function (w) {
      box.appendChild(link(linkOf(w), displayOf(w)));
      box.appendChild(document.createTextNode(" " + w[2] + "  "));
    });
  }
  // Edits from one word to another (a swap of two neighbours counts one), or more than
  // `most` once it is clear the words are further apart.
  function distance(a, b, most) {
    a = Array.from(a);
    b = Array.from(b);
    if (Math.abs(a.length - b.length) > most) return most + 1;
    var before = [], row = [], now = [];
    for (var j = 0; j <= b.length; ++j) row[j] = j;
    for (var i = 1; i <= a.length; ++i) {
      now = [i];
      var least = i;
      for (j = 1; j <= b.length; ++j) {
        var cost = a[i - 1] === b[j - 1] ? 0 : 1;
        now[j] = Math.min(row[j] + 1, now[j - 1] + 1, row[j - 1] + cost);
        if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) {
          now[j] = Math.min(now[j], before[j - 2] + 1);
        }
        least = Math.min(least, now[j]);
      }
      if (least > most) return most + 1;
      before = row;
      row = now;
    }
    return row[b.length];
  }
  // The word files where the words near `key` stand: its beginning's, and those of the
  // beginnings that one edit of its first two letters gives.
  function nearFiles(key) {
    var c = Array.from(key), files = [wordFile(key)];
    if (c.length > 2) files.push(wordFile(c[0] + c[2]), wordFile(c[1] + c[0]), wordFile(c[1] + c[2]));
    return files;
  }
  function nearestWords(key) {
    var found = [];
    Object.keys(words).forEach(function (prefix) {
      words[prefix].forEach(function (w) {
        var d = distance(key, w[0], 2);
        if (d <= 2) found.push({ word: w, distance: d });
      });
    });
    found.sort(function (a, b) {
      return a.distance - b.distance || b.word[3] - a.word[3] || (a.word[0] < b.word[0] ? -1 : 1);
    });
    return found.slice(0, 5).map(function (f) { return f.word; });
  }
  // Numbers as the index writes them: base 32, the last digit from the first alphabet,
  // those before it from the second.
  var lastDigits = "0123456789abcdefghijklmnopqrstuv", leadingDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz_$";
  // The pages of a word, decoded the first time they are asked for: for each page in page
  // order [page, score, the word, a line holding it when the index kept one], and its places.
  function hitsOf(key) {
    var held = postings[key];
    if (!held) return [];
    if (held.hits) return held.hits;
    var numbers = [], value = 0, coded = held.coded;
    for (var i = 0; i < coded.length; ++i) {
      var c = coded.charAt(i), digit = lastDigits.indexOf(c);
      if (digit >= 0) {
        numbers.push(value * 32 + digit);
        value = 0;
      } else {
        value = value * 32 + leadingDigits.indexOf(c);
      }
    }
    var hits = [], page = 0;
    for (var at = 0; at + 2 < numbers.length;) {
      page += numbers[at];
      var hit = [page, numbers[at + 1], key, held.windows[page]];
      var count = numbers[at + 2], place = 0;
      at += 3;
      hit.places = [];
      for (var n = 0; n < count; ++n) hit.places.push((place += numbers[at++]));
      hits.push(hit);
    }
    held.hits = hits;
    return hits;
  }
  function placesOf(hit) { return hit.places; }
  // Where a group's keys stand one after another in a page: the places of its first key.
  function groupPlaces(keys, hits) {
    var first = placesOf(hits[0]);
    if (keys.length === 1) return first;
    var sets = hits.map(function (h) { return new Set(placesOf(h)); });
    return first.filter(function (p) {
      for (var i = 1; i < keys.length; ++i) {
        if (!sets[i].has(p + keys[i].place - keys[0].place)) return false;
      }
      return true;
    });
  }
  // The pages a group finds: page -> { score, places, line, text }.
  function pagesOf(keys) {
    var byKey = keys.map(function (k) {
      var map = new Map();
      hitsOf(k.key).forEach(function (p) { map.set(p[0], p); });
      // A page holding only an inflected form is found too, marked so to rank after the
      // pages holding the word as asked.
      (k.forms || []).forEach(function (form) {
        hitsOf(form).forEach(function (p) {
          var held = map.get(p[0]);
          if (held && (!held.inflected || held[1] >= p[1])) return;
          var hit = p.slice();
          hit.places = p.places;
          hit.inflected = true;
          map.set(p[0], hit);
        });
      });
      return map;
    });
    var rarest = 0;
    byKey.forEach(function (m, i) { if (m.size < byKey[rarest].size) rarest = i; });
    var found = new Map();
    byKey[rarest].forEach(function (hit, page) {
      var hits = [];
      for (var i = 0; i < byKey.length; ++i) {
        var h = byKey[i].get(page);
        if (!h) return;
        hits.push(h);
      }
      var places = groupPlaces(keys, hits);
      if (!places.length) return;
      var score = hits.reduce(function (sum, h) { return sum + h[1]; }, 0);
      var inflected = hits.some(function (h) { return h.inflected; });
      // The line shown is one the index kept: the rarest word's if it has one.
      var shown = hit[3] ? hit : hits.filter(function (h) { return h[3]; })[0] || hit;
      var words = hits.map(function (h) { return h[2]; });
      found.set(page, { score: score, places: places, words: words, text: shown[3], inflected: inflected });
    });
    return found;
  }
  // Words standing close add to a page's score; standing one after another in the order
  // asked, most. `each` holds for every group its places in the page and its length.
  function closeness(each) {
    var bonus = 0;
    for (var i = 0; i + 1 < each.length; ++i) {
      var a = each[i].places, b = each[i + 1].places, end = each[i].length - 1;
      var best = Infinity, x = 0, y = 0;
      while (x < a.length && y < b.length) {
        var gap = b[y] - (a[x] + end);
        best = Math.min(best, gap > 0 ? gap : Math.abs(a[x] - b[y]) + 1);
        if (a[x] + end < b[y]) ++x; else ++y;
      }
      if (best < Infinity) bonus += best === 1 ? 150 : 100 / best;
    }
    return bonus;
  }
  // Marks the parts of a line the query asked for: the words of a group only where they
  // stand together.
  function excerpt(line, groups) {
    var out = element("span"), tokens = [], match, spans = [];
    out.appendChild(document.createTextNode(" \u2026"));
    wordPattern.lastIndex = 0;
    while ((match = wordPattern.exec(line))) {
      tokens.push({ key: fold(match[0]), from: match.index, to: match.index + match[0].length });
    }
    var folded = fold(line);
    groups.forEach(function (group) {
      var text = group.terms.map(function (t) { return t.key; }).join("");
      if (pairedScript.test(text) && folded.length === line.length) {
        for (var at = folded.indexOf(text); at >= 0; at = folded.indexOf(text, at + text.length)) {
          spans.push([at, at + text.length]);
        }
        return;
      }
      var parts = [];
      group.terms.forEach(function (t) { parts = parts.concat(partsOf(t.key)); });
      if (group.terms.length === 1 && group.terms[0].forms) {
        var forms = new Set(group.terms[0].forms);
        tokens.forEach(function (token) { if (forms.has(token.key)) spans.push([token.from, token.to]); });
      }
      for (var i = 0; i + parts.length <= tokens.length; ++i) {
        var j = 0;
        while (j < parts.length && tokens[i + j].key === parts[j]) ++j;
        if (j === parts.length && parts.length) spans.push([tokens[i].from, tokens[i + j - 1].to]);
      }
    });
    spans.sort(function (a, b) { return a[0] - b[0]; });
    var at = 0;
    spans.forEach(function (s) {
      if (s[0] < at) return;
      out.appendChild(document.createTextNode(line.slice(at, s[0])));
      out.appendChild(element("mark", line.slice(s[0], s[1])));
      at = s[1];
    });
    out.appendChild(document.createTextNode(line.slice(at) + "\u2026"));
    return out;
  }
  function copyOf(page) { return "page_" + page[0] + ".htm"; }
  function pageName(page, number) {
    if (!page) return "page " + number;
    return page[1] || (page[2] ? "row " + page[2] : copyOf(page));
  }
  function showResults(found, groups, shown, summary, results) {
    results.textContent = "";
    summary.textContent = found.length + (found.length === 1 ? " page" : " pages");
    found.slice(0, shown).forEach(function (hit) {
      var page = pages[hit.page];
      var item = element("li");
      // The page's script finds the first line holding the words and marks it.
      var title = link((page ? copyOf(page) : "") + "?q=" + encodeURIComponent(hit.words.join(" ")),
                       pageName(page, hit.page));
      item.appendChild(title);
      if (page && page[2]) item.appendChild(document.createTextNode(" (row " + page[2] + ")"));
      if (hit.text) item.appendChild(excerpt(hit.text, groups));
      results.appendChild(item);
    });
    if (found.length <= shown) return;
    var more = element("button", "more results");
    more.type = "button";
    more.id = "more";
    more.addEventListener("click", function () {
      var mine = generation;
      var next = shown + shownResults;
      loadAll(tablesOf(found.slice(0, next)), function () {
        if (mine === generation) showResults(found, groups, next, summary, results);
      });
    });
    var item = element("li");
    item.className = "more";
    item.appendChild(more);
    results.appendChild(item);
  }
  function tablesOf(hits) {
    var tables = {};
    hits.forEach(function (hit) { tables["g" + Math.floor(hit.page / pagesPerTable)] = 1; });
    return Object.keys(tables);
  }
  // Says that no page holds the words missing and offers the index's nearest words.
  function showMissing(query, missing, summary, results) {
    results.textContent = "";
    summary.textContent = missing.map(function (m) { return "No page holds \"" + m.text + "\"."; }).join(" ");
    var near = [];
    missing.forEach(function (m) {
      if (!m.key) return;
      nearestWords(m.key).forEach(function (w) { near.push({ from: m.text, to: w }); });
    });
    if (!near.length) return;
    summary.appendChild(document.createTextNode(" Did you mean "));
    near.forEach(function (n, i) {
      if (i) summary.appendChild(document.createTextNode(", "));
      var asked = query.split(n.from).join(displayOf(n.to));
      var a = link("index.htm?q=" + encodeURIComponent(asked), displayOf(n.to));
      a.addEventListener("click", function (event) {
        event.preventDefault();
        document.getElementById("query").value = asked;
        search();
      });
      summary.appendChild(a);
    });
    summary.appendChild(document.createTextNode("?"));
  }
  function search() {
    var query = document.getElementById("query").value;
    var box = document.getElementById("suggestions");
    var summary = document.getElementById("summary");
    var results = document.getElementById("results");
    var mine = ++generation;
    var groups = parseQuery(query);
    if (!groups.length) {
      box.textContent = summary.textContent = results.textContent = "";
      return;
    }
    var last = groups[groups.length - 1];
    var typing = /[^\s"]$/.test(query) && !last.phrase ? last.terms[0].key : "";
    var needed = [];
    groups.forEach(function (g) { needed = needed.concat(filesOf(g)); });
    loadAll(needed, function () {
      if (mine !== generation) return;
      suggest(box, typing);
      var asked = groups.filter(function (g) { return !g.without; });
      var keyed = groups.map(keysOf);
      var missing = [];
      asked.forEach(function (g) {
        var absent = keysOf(g).filter(function (k) { return !entryOf(k.key); });
        if (!absent.length) return;
        var single = g.terms.length === 1 && !g.terms[0].parts && absent.length === 1;
        missing.push({ text: g.text, key: single ? g.terms[0].key : "" });
      });
      if (missing.length || !asked.length) {
        if (!asked.length) {
          summary.textContent = "";
          results.textContent = "";
          return;
        }
        // The nearest words may begin otherwise: their files load first.
        var near = [];
        missing.forEach(function (m) { if (m.key) near = near.concat(nearFiles(m.key)); });
        return loadAll(near, function () {
          if (mine === generation) showMissing(query, missing, summary, results);
        });
      }
      var files = {};
      keyed.forEach(function (keys) {
        keys.forEach(function (k) {
          [k.key].concat(k.forms || []).forEach(function (key) {
            var e = entryOf(key);
            if (e) files["p" + e[5]] = 1;
          });
        });
      });
      loadAll(Object.keys(files), function () {
        if (mine !== generation) return;
        var found = [], wanted = [], lengths = [], excluded = [];
        groups.forEach(function (g, i) {
          var keys = keyed[i];
          if (g.without) {
            if (keys.every(function (k) { return entryOf(k.key); })) excluded.push(pagesOf(keys));
            return;
          }
          wanted.push(pagesOf(keys));
          lengths.push(keys[keys.length - 1].place + 1);
        });
        var rarest = wanted.reduce(function (a, b) { return b.size < a.size ? b : a; });
        rarest.forEach(function (first, page) {
          var each = [];
          for (var i = 0; i < wanted.length; ++i) {
            var hit = wanted[i].get(page);
            if (!hit) return;
            each.push(hit);
          }
          for (i = 0; i < excluded.length; ++i) if (excluded[i].has(page)) return;
          var score = each.reduce(function (sum, h) { return sum + h.score; }, 0);
          score += closeness(each.map(function (h, k) { return { places: h.places, length: lengths[k] }; }));
          var inflected = each.filter(function (h) { return h.inflected; }).length;
          var shown = first.text ? first : each.filter(function (h) { return h.text; })[0] || first;
          found.push({ page: page, score: score, words: shown.words, text: shown.text, inflected: inflected });
        });
        // The pages holding more of the words as asked come first.
        found.sort(function (a, b) {
          return a.inflected - b.inflected || b.score - a.score || a.page - b.page;
        });
        if (!found.length) {
          return showMissing(query, [{ text: query.replace(/"/g, "").trim(), key: "" }], summary, results);
        }
        var marked = groups.filter(function (g) { return !g.without; });
        loadAll(tablesOf(found.slice(0, shownResults)), function () {
          if (mine === generation) showResults(found, marked, shownResults, summary, results);
        });
      });
    });
  }
  // The text around a selection up to the spaces on either side of it.
  function runAround(selection) {
    if (!selection.rangeCount) return "";
    var range = selection.getRangeAt(0), node = range.startContainer;
    if (node !== range.endContainer || node.nodeType !== Node.TEXT_NODE) return "";
    var text = node.data, from = range.startOffset, to = range.endOffset;
    while (from > 0 && !/\s/.test(text[from - 1])) --from;
    while (to < text.length && !/\s/.test(text[to])) ++to;
    return text.slice(from, to);
  }
  function keyOf(text) {
    return fold(text).replace(/^[^\p{L}\p{N}+-]+|[^\p{L}\p{N}]+$/gu, "");
  }
  // On a page copy a double-click on a word opens its word page, under the name the
  // index gave it (a long word's name ends in a hash of it). The browser's word is not
  // always one the index holds: it leaves the sign off "-12,50", keeps "don't" and
  // "foo_bar" whole and cuts a run of Chinese letters into dictionary words. So the word
  // selected is looked up, then the whole run of text around it, then the word's parts,
  // longest first.
  function openWord() {
    var selection = window.getSelection();
    var word = String(selection).trim();
    if (!word || /\s/.test(word)) return;
    var keys = [keyOf(word), keyOf(runAround(selection))];
    // The index holds a run of Chinese or Japanese letters whole and by its pairs of letters:
    // the run is the word written.
    if (pairedScript.test(keys[0])) keys.reverse();
    keys = keys.concat(partsOf(keys[0]).sort(function (a, b) { return b.length - a.length; }))
        .filter(function (key) { return key; });
    loadAll(keys.map(wordFile), function () {
      for (var i = 0; i < keys.length; ++i) {
        var entry = entryOf(keys[i]);
        if (entry) return void (location.href = linkOf(entry));
      }
    });
  }
  // Whether a line holds a word: as a whole word, or anywhere in a run of Chinese or
  // Japanese letters.
  function holdsWord(folded, word) {
    if (pairedScript.test(word)) return folded.indexOf(word) >= 0;
    var escaped = word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
    return new RegExp("(^|[^\\p{L}\\p{N}])" + escaped + "(?![\\p{L}\\p{N}])", "u").test(folded);
  }
  // On a page copy opened from a result ("page_x.htm?q=words"), marks the first line that
  // holds all the words and scrolls to it.
  function markLine(words) {
    var pre = document.querySelector("pre");
    if (!pre || !words.length) return;
    var lines = pre.textContent.split("\n"), number = -1;
    for (var i = 0; i < lines.length && number < 0; ++i) {
      var folded = fold(lines[i]);
      if (words.every(function (w) { return holdsWord(folded, w); })) number = i;
    }
    if (number < 0) return;
    var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT), node, seen = 0, range = null;
    while ((node = walker.nextNode()) && !range) {
      for (var at = node.data.indexOf("\n"), from = 0; ; at = node.data.indexOf("\n", at + 1)) {
        // A line that begins where a piece of text ends begins in the next piece.
        if (seen === number && (at >= 0 || from < node.data.length)) {
          range = document.createRange();
          range.setStart(node, from);
          range.setEnd(node, at < 0 ? node.data.length : at);
          break;
        }
        if (at < 0) break;
        ++seen;
        from = at + 1;
      }
    }
    if (!range) return;
    var mark = element("mark");
    mark.className = "line";
    try {
      range.surroundContents(mark);
      mark.scrollIntoView({ block: "center" });
    } catch (e) {
      window.scrollTo(0, range.getBoundingClientRect().top + window.scrollY - window.innerHeight / 2);
    }
  }
  function start() {
    var form = document.getElementById("search");
    if (!form) {
      document.addEventListener("dblclick", openWord);
      var words = new URLSearchParams(location.search).get("q");
      if (words) markLine(words.split(" ").filter(function (w) { return w; }));
      return;
    }
    form.hidden = false;
    var input = document.getElementById("query");
    input.addEventListener("input", search);
    // "index.htm?q=words" opens with that query.
    var asked = new URLSearchParams(location.search).get("q");
    if (asked) input.value = asked;
    if (input.value) search();
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
  return {
    words: function (prefix, list) { words[prefix] = list; },
    postings: function (list) {
      list.forEach(function (p) { postings[p[0]] = { coded: p[1], windows: p[2] }; });
    },
    pages: function (first, list) {
      for (var i = 0; i < list.length; ++i) pages[first + i] = list[i];
    },
  };
})();
)SCRIPT";

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller has
// nothing to free.
std::string_view searchScript() {
  return kScript;
}

}  // namespace vorkal::wordmill
