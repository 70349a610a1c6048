#include "wordmill/search_script.h"

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kScript = R"SCRIPT(// The search box of the word index.
var wordmill = (function () {
  "use strict";
  var files = {}, words = {}, postings = {}, pages = [];
  var shownSuggestions = 10, shownResults = 50, generation = 0;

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
  // The terms of a query: words and the numbers, dates and addresses written whole.
  function termsOf(query) {
    var terms = [];
    query.split(/\s+/).forEach(function (piece) {
      piece = fold(piece).replace(/^[^\p{L}\p{N}+-]+|[^\p{L}\p{N}]+$/gu, "")
          .replace(/^[+-](?!\d)/, "");
      if (!piece) return;
      var parts = partsOf(piece);
      if (parts.length === 1 && parts[0] === piece) terms.push({ key: piece, parts: null });
      else if (parts.length) terms.push({ key: piece, parts: parts });
    });
    return terms;
  }
  function entryOf(key) {
    var list = words[prefixOf(key)] || [];
    for (var i = 0; i < list.length; ++i) if (list[i][0] === key) return list[i];
    return null;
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
      box.appendChild(link(w[4], w[1]));
      box.appendChild(document.createTextNode(" " + w[2] + "  "));
    });
  }
  // Marks the words of the line that the query asked for.
  function excerpt(line, keys) {
    var out = element("span"), at = 0, match;
    out.appendChild(document.createTextNode(" \u2026"));
    wordPattern.lastIndex = 0;
    while ((match = wordPattern.exec(line))) {
      if (!keys[fold(match[0])]) continue;
      out.appendChild(document.createTextNode(line.slice(at, match.index)));
      out.appendChild(element("mark", match[0]));
      at = match.index + match[0].length;
    }
    out.appendChild(document.createTextNode(line.slice(at) + "\u2026"));
    return out;
  }
  function showResults(found, keys, summary, results) {
    results.textContent = "";
    summary.textContent = found.length + (found.length === 1 ? " page" : " pages");
    found.slice(0, shownResults).forEach(function (hit) {
      var page = pages[hit.page] || [hit.page, "page " + hit.page, 0];
      var item = element("li");
      var title = link(page[0] + (hit.line ? "#L" + hit.line : ""), page[1]);
      item.appendChild(title);
      if (page[2]) item.appendChild(document.createTextNode(" (row " + page[2] + ")"));
      if (hit.text) item.appendChild(excerpt(hit.text, keys));
      results.appendChild(item);
    });
  }
  function search() {
    var query = document.getElementById("query").value;
    var box = document.getElementById("suggestions");
    var summary = document.getElementById("summary");
    var results = document.getElementById("results");
    var mine = ++generation;
    var terms = termsOf(query);
    if (!terms.length) {
      box.textContent = summary.textContent = results.textContent = "";
      return;
    }
    var typing = /\S$/.test(query) ? terms[terms.length - 1].key : "";
    var needed = terms.map(function (t) { return wordFile(t.key); });
    terms.forEach(function (t) { (t.parts || []).forEach(function (p) { needed.push(wordFile(p)); }); });
    loadAll(needed, function () {
      if (mine !== generation) return;
      suggest(box, typing);
      // A compound the index does not hold is looked for by its parts.
      var keys = [];
      terms.forEach(function (t) {
        if (entryOf(t.key) || !t.parts) keys.push(t.key);
        else keys = keys.concat(t.parts);
      });
      var entries = keys.map(entryOf);
      if (entries.some(function (e) { return !e; })) {
        results.textContent = "";
        // A word still being typed is not a miss yet: its suggestions are on show.
        var missing = keys.filter(function (k, i) { return !entries[i]; });
        if (missing.length === 1 && missing[0] === typing) {
          summary.textContent = "";
          return;
        }
        summary.textContent = "no page holds " + missing.join(", ");
        return;
      }
      loadAll(entries.map(function (e) { return e[5]; }), function () {
        if (mine !== generation) return;
        var byRarity = keys.slice().sort(function (a, b) {
          return (postings[a] || []).length - (postings[b] || []).length;
        });
        var found = [];
        var others = byRarity.slice(1).map(function (k) {
          var scores = {};
          (postings[k] || []).forEach(function (p) { scores[p[0]] = p[1]; });
          return scores;
        });
        (postings[byRarity[0]] || []).forEach(function (p) {
          var score = p[1];
          for (var i = 0; i < others.length; ++i) {
            if (!(p[0] in others[i])) return;
            score += others[i][p[0]];
          }
          found.push({ page: p[0], score: score, line: p[2], text: p[3] });
        });
        found.sort(function (a, b) { return b.score - a.score || a.page - b.page; });
        var marked = {};
        keys.forEach(function (k) { marked[k] = true; partsOf(k).forEach(function (p) { marked[p] = true; }); });
        var tables = {};
        found.slice(0, shownResults).forEach(function (hit) { tables["g" + Math.floor(hit.page / 1000)] = 1; });
        loadAll(Object.keys(tables), function () {
          if (mine === generation) showResults(found, marked, summary, results);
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
    keys = keys.concat(partsOf(keys[0]).sort(function (a, b) { return b.length - a.length; }))
        .filter(function (key) { return key; });
    loadAll(keys.map(wordFile), function () {
      for (var i = 0; i < keys.length; ++i) {
        var entry = entryOf(keys[i]);
        if (entry) return void (location.href = entry[4]);
      }
    });
  }
  function start() {
    var form = document.getElementById("search");
    if (!form) {
      document.addEventListener("dblclick", openWord);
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
    postings: function (key, list) { postings[key] = list; },
    pages: function (first, list) {
      for (var i = 0; i < list.length; ++i) pages[first + i] = list[i];
    },
  };
})();
)SCRIPT";

}  // namespace

std::string_view searchScript() {
  return kScript;
}

}  // namespace vorkal::wordmill
