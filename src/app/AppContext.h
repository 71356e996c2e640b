#pragma once

class AppPaths;
class Prompts;
class SettingsStore;
class UrlOpener;

// What the main window and its collaborators get from start-up: folders, the settings
// store and the prompts. Owned by main(); outlives every window.
struct AppContext {
    const AppPaths &paths;
    SettingsStore &settings;
    Prompts &prompts;
    UrlOpener *urlOpener = nullptr; // help and web pages; null: the desktop's browser
};
