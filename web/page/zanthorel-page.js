// The page around the machine: the screen on a canvas, the keys, the tape
// unit, the settings. The machine itself is the WebAssembly module; this
// script only carries events to it and shows what it reports.
'use strict';

(function () {
  const SCREEN_WIDTH = 560;
  const SCREEN_HEIGHT = 216;
  const SHOWN_HEIGHT = 432; // each row twice
  const TAPE_BLOCK = 512;
  const SETTINGS_KEY = 'zanthorel.settings';
  const TEXT_INTERVAL_MS = 100; // the text mirror follows the screen at most this often
  const FRAME_MS = 17; // a display frame, about
  const TAPE_INTERVAL_MS = 250; // the tape unit follows the tape at most this often

  // The page's own texts; the machine's come from its message catalogue.
  const PAGE_TEXTS = [
    { // French
      loading: 'Chargement…',
      loadFailed: 'Le programme ne peut pas démarrer dans ce navigateur : ',
      paste: 'Coller',
      showText: 'Afficher le texte de l\'écran',
      screen: 'Écran du Proteus III',
      newTape: 'Nouvelle cassette',
      download: 'Télécharger la cassette',
      dropHint: 'Ou déposez un fichier .k7 sur la page.',
      noTape: 'Aucune cassette chargée',
      unsavedTape: 'La cassette a été modifiée et n\'a pas été téléchargée. Continuer quand même ?',
      badLink: 'Le texte du lien ne peut pas être lu.',
      pasteRefused: 'Le navigateur refuse l\'accès au presse-papier : utilisez Ctrl+Maj+V.',
      keysHint: 'Retour arrière : BREAK · Arrêt défil : PANIC · Tab : RUBOUT · Ctrl droit : HERE IS · ' +
        'Ctrl gauche : CTRL · Ctrl+Maj+V : coller',
    },
    { // English
      loading: 'Loading…',
      loadFailed: 'The program cannot start in this browser: ',
      paste: 'Paste',
      showText: 'Show the screen as text',
      screen: 'Proteus III screen',
      newTape: 'New tape',
      download: 'Download tape',
      dropHint: 'Or drop a .k7 file on the page.',
      noTape: 'No tape loaded',
      unsavedTape: 'The tape was recorded on and not downloaded. Go on anyway?',
      badLink: 'The link\'s text cannot be read.',
      pasteRefused: 'The browser refuses access to the clipboard: use Ctrl+Shift+V.',
      keysHint: 'Backspace: BREAK · Scroll Lock: PANIC · Tab: RUBOUT · right Ctrl: HERE IS · ' +
        'left Ctrl: CTRL · Ctrl+Shift+V: paste',
    },
  ];

  // Catalogue numbers of the texts the page shows.
  const MSG = {
    warning: 10, rebootNeeded: 15, tapeUnit: 140, writeProtection: 141, loadTape: 142, unloadTape: 143,
    noTape: 32, pause: 56, hardReset: 58, settings: 61, language: 81, french: 82, english: 83,
    ramSize: 84, basicVersion: 85, clock: 86, normalSpeed: 87, screenshotSaved: 132,
    screenshotLimit: 133, screenshotFailed: 138, clipboardError: 145,
  };

  // What zan_key() returns (the machine's KeyAction).
  const ACTION = {
    browser: 0, swallowed: 1, machine: 2, breakKey: 3, panic: 4, pause: 5,
    fullScreenOn: 6, fullScreenOff: 7, screenshot: 8,
  };
  const SCREENSHOT_SAVED = 0;
  const SCREENSHOT_NO_FREE_NAME = 1;

  const $ = (id) => document.getElementById(id);

  function storedSettings() {
    const fromBrowser = (navigator.language || '').toLowerCase().startsWith('fr') ? 0 : 1;
    const defaults = { basic: 1, ram: 1, clock: 1000, language: fromBrowser };
    try {
      const kept = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}');
      const settings = Object.assign({}, defaults);
      for (const name of Object.keys(defaults)) {
        if (Number.isInteger(kept[name])) settings[name] = kept[name];
      }
      return settings;
    } catch (e) {
      return defaults; // storage refused or a value not ours: the defaults
    }
  }

  function keepSettings(settings) {
    try {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    } catch (e) {
      // Storage refused (a private window): the settings last this visit.
    }
  }

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function start() {
    $('loading').textContent = PAGE_TEXTS[storedSettings().language === 0 ? 0 : 1].loading;
    let zan;
    try {
      zan = await createZanthorel();
    } catch (e) {
      $('loading').textContent = PAGE_TEXTS[1].loadFailed + e;
      return;
    }
    const page = zan._zan_create();
    const call = (name, ...args) => zan['_zan_' + name](page, ...args);
    const text = (name) => zan.UTF8ToString(call(name));

    // --- Settings ---------------------------------------------------------
    let settings = storedSettings();
    function applySettings(wanted) {
      const resetNeeded = call('apply_settings', wanted.basic, wanted.ram, wanted.clock, wanted.language);
      settings = { basic: call('setting', 0), ram: call('setting', 1), clock: call('setting', 2),
        language: call('setting', 3) };
      keepSettings(settings);
      showSettings();
      return resetNeeded !== 0;
    }
    function showSettings() {
      $('basic').value = String(settings.basic);
      $('ram').value = String(settings.ram);
      $('clock').value = String(settings.clock);
      $('language').value = String(settings.language);
    }
    const message = (number) => zan.UTF8ToString(zan._zan_message(settings.language, number));
    const pageText = (name) => PAGE_TEXTS[settings.language][name];
    // Menu texts carry their key after a run of spaces; captions start with the program's name.
    const label = (number) => message(number).split(/\s{2,}/)[0].replace(/^\s*ZANTHOREL - /, '').trim();

    function showTexts() {
      document.documentElement.lang = settings.language === 0 ? 'fr' : 'en';
      $('pause').textContent = label(MSG.pause);
      $('hard-reset').textContent = label(MSG.hardReset);
      $('paste').textContent = pageText('paste');
      $('show-text-label').textContent = pageText('showText');
      $('screen').setAttribute('aria-label', pageText('screen'));
      $('keys-hint').textContent = pageText('keysHint');
      $('tape-title').textContent = label(MSG.tapeUnit);
      $('tape-protected-label').textContent = label(MSG.writeProtection);
      $('tape-open-label').textContent = label(MSG.loadTape);
      $('tape-unload').textContent = label(MSG.unloadTape);
      $('tape-new').textContent = pageText('newTape');
      $('tape-download').textContent = pageText('download');
      $('drop-hint').textContent = pageText('dropHint');
      $('settings-title').textContent = label(MSG.settings);
      $('basic-label').textContent = label(MSG.basicVersion);
      $('ram-label').textContent = label(MSG.ramSize);
      $('clock-label').textContent = label(MSG.clock);
      $('clock-normal').textContent = label(MSG.normalSpeed);
      $('language-label').textContent = label(MSG.language);
      $('language-fr').textContent = label(MSG.french);
      $('language-en').textContent = label(MSG.english);
      showTape(true);
    }

    let messageTimer = 0;
    function showMessage(textShown) {
      const box = $('message');
      box.textContent = textShown;
      box.hidden = false;
      clearTimeout(messageTimer);
      messageTimer = setTimeout(() => { box.hidden = true; }, 8000);
    }

    function settingsChanged() {
      const clock = Number.parseInt($('clock').value, 10);
      const wanted = {
        basic: Number($('basic').value), ram: Number($('ram').value),
        clock: Number.isInteger(clock) ? clock : settings.clock, language: Number($('language').value),
      };
      const before = settings;
      const languageChanged = wanted.language !== before.language;
      if (wanted.basic !== before.basic || wanted.ram !== before.ram) {
        if (!window.confirm(message(MSG.rebootNeeded))) {
          showSettings();
          return;
        }
      }
      if (applySettings(wanted)) hardReset();
      if (languageChanged) showTexts();
    }
    for (const id of ['basic', 'ram', 'clock', 'language']) $(id).addEventListener('change', settingsChanged);
    $('clock-normal').addEventListener('click', () => {
      $('clock').value = '1000';
      settingsChanged();
    });

    // --- Screen -----------------------------------------------------------
    const canvas = $('screen');
    const context = canvas.getContext('2d', { alpha: false });
    const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    function drawFrame() {
      const start = call('frame');
      image.data.set(zan.HEAPU8.subarray(start, start + SCREEN_WIDTH * SCREEN_HEIGHT * 4));
      context.putImageData(image, 0, 0);
    }

    // Whole device pixels per machine pixel where the room allows, so that
    // every pixel of the machine has the same size; smaller rooms shrink it
    // at the machine's aspect ratio.
    const display = $('display');
    function fitScreen() {
      const ratio = window.devicePixelRatio || 1;
      const full = document.fullscreenElement === display;
      const width = full ? window.innerWidth : display.clientWidth;
      const height = full ? window.innerHeight : Math.max(SHOWN_HEIGHT, window.innerHeight - 160);
      const factor = Math.min(width * ratio / SCREEN_WIDTH, height * ratio / SHOWN_HEIGHT);
      const scale = factor >= 1 ? Math.floor(factor) / ratio : factor / ratio;
      canvas.style.width = `${SCREEN_WIDTH * scale}px`;
      canvas.style.height = `${SHOWN_HEIGHT * scale}px`;
    }
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', fitScreen);
    if (window.ResizeObserver) new ResizeObserver(fitScreen).observe(display);

    let shownText = null;
    let textDue = true;
    let lastTextTime = -Infinity;
    function mirrorText(now) {
      if (!textDue || now - lastTextTime < TEXT_INTERVAL_MS) return;
      textDue = false;
      lastTextTime = now;
      const screenText = text('screen_text');
      if (screenText !== shownText) {
        shownText = screenText;
        $('screen-text').textContent = screenText;
      }
    }
    $('show-text').addEventListener('change', (e) => {
      $('screen-text').classList.toggle('visually-hidden', !e.target.checked);
    });

    function screenshot() {
      const kind = call('screenshot');
      if (kind === SCREENSHOT_SAVED) {
        const path = zan.UTF8ToString(call('screenshot_path'));
        download(zan.FS.readFile(path), path.slice(path.lastIndexOf('/') + 1));
        showMessage(message(MSG.screenshotSaved));
      } else {
        showMessage(message(kind === SCREENSHOT_NO_FREE_NAME ? MSG.screenshotLimit : MSG.screenshotFailed));
      }
    }

    // --- Keys -------------------------------------------------------------
    // The Ctrl keys are told apart by their own presses and releases.
    const ctrlDown = { left: false, right: false };
    function followCtrl(e, down) {
      if (e.code === 'ControlLeft') ctrlDown.left = down;
      if (e.code === 'ControlRight') ctrlDown.right = down;
    }
    window.addEventListener('blur', () => { ctrlDown.left = ctrlDown.right = false; });
    // Keys reach the machine from the screen and the page itself, not from
    // the settings' boxes and lists nor from a focused button.
    const forMachine = (e) => e.target === canvas || e.target === document.body ||
      e.target === document.documentElement;

    function setPause(on) {
      call('set_paused', on ? 1 : 0);
      showPause();
    }
    function showPause() { $('pause').setAttribute('aria-pressed', call('paused') ? 'true' : 'false'); }

    window.addEventListener('keydown', (e) => {
      followCtrl(e, true);
      if (!forMachine(e) || e.isComposing) return;
      const flags = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
        (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0) | (ctrlDown.left ? 32 : 0) |
        (ctrlDown.right ? 64 : 0) | (e.repeat ? 128 : 0);
      const action = zan.ccall('zan_key', 'number', ['number', 'string', 'string', 'number'],
        [page, e.code || '', e.key || '', flags]);
      if (action === ACTION.browser) return;
      e.preventDefault();
      switch (action) {
        case ACTION.pause: showPause(); break;
        case ACTION.fullScreenOn:
          if (display.requestFullscreen && !document.fullscreenElement) display.requestFullscreen().catch(() => {});
          break;
        case ACTION.fullScreenOff:
          if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
          break;
        case ACTION.screenshot: screenshot(); break;
        default: break;
      }
    });
    window.addEventListener('keyup', (e) => followCtrl(e, false));

    // A machine button leaves the keys with the screen.
    function machineButton(id, act) {
      $(id).addEventListener('click', () => {
        act();
        canvas.focus();
      });
    }
    machineButton('break', () => call('break'));
    machineButton('panic', () => call('panic'));
    machineButton('pause', () => setPause(!call('paused')));
    machineButton('hard-reset', hardReset);

    // --- Typing texts -----------------------------------------------------
    function typeText(textTyped) {
      if (!textTyped) return false;
      const units = textTyped.length;
      const start = zan._malloc(units * 2 + 2);
      // Read the memory's buffer after the allocation, which may have grown it.
      const view = new Uint16Array(zan.HEAPU8.buffer, start, units);
      for (let i = 0; i < units; i++) view[i] = textTyped.charCodeAt(i);
      const typed = call('type', start, units);
      zan._free(start);
      return typed !== 0;
    }
    document.addEventListener('paste', (e) => {
      if (!forMachine(e)) return;
      const pasted = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      e.preventDefault();
      typeText(pasted);
    });
    machineButton('paste', () => {
      if (!navigator.clipboard || !navigator.clipboard.readText) {
        showMessage(pageText('pasteRefused'));
        return;
      }
      navigator.clipboard.readText().then(typeText, () => showMessage(pageText('pasteRefused')));
    });

    // A link's #type=... is typed once the firmware waits for keys (the
    // keyboard simulation waits for its key loop before every character).
    function typeFromLink() {
      const hash = window.location.hash;
      if (!hash.startsWith('#type=')) return;
      let wanted;
      try {
        wanted = decodeURIComponent(hash.slice('#type='.length).replace(/\+/g, '%20'));
      } catch (e) {
        showMessage(pageText('badLink'));
        return;
      }
      typeText(wanted);
    }
    window.addEventListener('hashchange', typeFromLink);

    // --- Tape ---------------------------------------------------------------
    let shownTape = '';
    function showTape(always) {
      const name = text('tape_name');
      const counter = text('tape_counter');
      const changed = call('tape_changed') !== 0;
      const state = `${name}|${counter}|${changed}|${call('tape_protected')}|${call('tape_size')}`;
      if (!always && state === shownTape) return;
      shownTape = state;
      $('tape-name').textContent = name ? `${call('tape_protected') ? '(R)' : '(W)'} ${name}` : label(MSG.noTape);
      $('tape-counter').textContent = name ? counter : '';
      $('tape-protected').checked = call('tape_protected') !== 0;
      $('tape-download').hidden = !changed;
      const listing = $('tape-listing');
      listing.replaceChildren(...text('tape_listing').split('\n').filter((line) => line !== '').map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      }));
    }
    // A tape recorded on and not yet downloaded is not given up unasked.
    const mayLeaveTape = () => call('tape_changed') === 0 || window.confirm(pageText('unsavedTape'));
    async function openTape(file) {
      if (!file || !mayLeaveTape()) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const start = zan._malloc(Math.max(1, bytes.length));
      zan.HEAPU8.set(bytes, start);
      zan.ccall('zan_open_tape', 'number', ['number', 'string', 'number', 'number'],
        [page, file.name, start, bytes.length]);
      zan._free(start);
      showTape(true);
    }
    $('tape-file').addEventListener('change', (e) => {
      openTape(e.target.files[0]);
      e.target.value = '';
    });
    $('tape-new').addEventListener('click', () => {
      if (mayLeaveTape()) call('new_tape');
      showTape(true);
    });
    $('tape-unload').addEventListener('click', () => {
      if (mayLeaveTape()) call('unload_tape');
      showTape(true);
    });
    $('tape-download').addEventListener('click', () => {
      const start = call('tape_bytes');
      download(zan.HEAPU8.slice(start, start + call('tape_size')), text('tape_name') || 'tape.k7');
      call('tape_downloaded');
      showTape(true);
    });
    $('tape-protected').addEventListener('change', (e) => {
      call('set_tape_protected', e.target.checked ? 1 : 0);
      showTape(true);
    });
    const moveTape = (to) => { call('set_tape_position', to()); showTape(true); };
    $('tape-rewind').addEventListener('click', () => moveTape(() => 0));
    $('tape-back').addEventListener('click', () => moveTape(() => call('tape_position') - TAPE_BLOCK));
    $('tape-forward').addEventListener('click', () => moveTape(() => call('tape_position') + TAPE_BLOCK));
    $('tape-end').addEventListener('click', () => moveTape(() => call('tape_size')));

    // A .k7 dropped anywhere on the page goes into the unit.
    window.addEventListener('dragover', (e) => {
      if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
      e.preventDefault();
      display.classList.add('dropping');
    });
    window.addEventListener('dragleave', () => display.classList.remove('dropping'));
    window.addEventListener('drop', (e) => {
      display.classList.remove('dropping');
      if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
      e.preventDefault();
      openTape(e.dataTransfer.files[0]);
    });
    window.addEventListener('beforeunload', (e) => {
      if (call('tape_changed') === 0) return;
      e.preventDefault();
      e.returnValue = '';
    });

    // --- Running --------------------------------------------------------------
    function hardReset() {
      call('hard_reset');
      textDue = true;
      showPause();
      showTape(true);
    }

    let lastTime = null;
    let tapeShownAt = 0;
    function animate(now) {
      const elapsed = lastTime === null ? 0 : now - lastTime;
      lastTime = now;
      call('advance', elapsed);
      if (call('take_frame')) {
        drawFrame();
        textDue = true;
      }
      mirrorText(now);
      const note = text('take_notification');
      if (note) showMessage(note);
      if (now - tapeShownAt > TAPE_INTERVAL_MS) {
        tapeShownAt = now;
        showTape(false);
      }
      // The screen changes only when a slice runs: between slices the page
      // sleeps, and the first frame once the next slice is due runs it.
      const wait = call('next_slice');
      if (wait > FRAME_MS) setTimeout(() => window.requestAnimationFrame(animate), wait);
      else window.requestAnimationFrame(animate);
    }

    applySettings(settings);
    showTexts();
    fitScreen();
    hardReset();
    $('loading').hidden = true;
    canvas.focus();
    typeFromLink();
    // For measurements: the machine's speed unthrottled, in emulated MHz.
    window.zanthorel = { speedCheck: (seconds) => zan._zan_speed_check(seconds) };
    document.body.dataset.ready = 'true';
    window.requestAnimationFrame(animate);
  }

  start();
}());
