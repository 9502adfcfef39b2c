// ESLint for the page's scripts, its service worker and their tests: npm ci, then npm run lint
// (the web build's web_lint test runs the same). Nothing may warn.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

// The service worker is a template the build fills in (MakeSite.cmake): each @NAME@ is read as
// blanks of its length, which keeps the places of what is reported.
const buildTemplate = {
  meta: { name: 'zarvok-build-template' },
  preprocess: (text) => [text.replace(/@[A-Z_]+@/g, (name) => ' '.repeat(name.length))],
  postprocess: (messages) => messages.flat(),
};

const bridgeOnly = {
  object: 'window',
  property: 'Module',
  message: "Only the bridge (bridge.js) touches Emscripten's Module: go through it.",
};

module.exports = [
  { ignores: ['build*/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error',
      'no-use-before-define': ['error', { functions: false }],
      'no-implicit-coercion': 'error',
      'no-unused-vars': ['error', { args: 'after-used' }],
    },
  },
  {
    files: ['backends/web/page/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
    rules: { 'no-restricted-properties': ['error', bridgeOnly] },
  },
  {
    files: ['backends/web/page/bridge.js'],
    rules: { 'no-restricted-properties': 'off' },
  },
  {
    files: ['backends/web/sw.js'],
    processor: buildTemplate,
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    rules: { strict: ['error', 'global'] },
  },
  {
    files: ['tests/backends/web/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    files: ['eslint.config.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
];
