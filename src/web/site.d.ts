// The types of the page's JavaScript (site/) for its type check (tests/web/tsconfig.json, ctest
// web.typecheck), which the site has no copy of: what the page meets outside itself (the
// model's module as binding.cpp binds it, what its scripts hand each other through the
// window), and the names of the types one module of the site gives the others. They are
// global here, as a module of the site naming another in a JSDoc import() would make
// make_site.py take that for an import of it (and two modules importing each other stop the
// build).

// The page with the methods of its parts (page.js).
type Whole = import('./site/page.js').Whole;

// What the model hands the page as JSON (page_model.cpp): places in twips ([x, y, width,
// height]), colours as [red, green, blue].
type Place = [number, number, number, number];
type Rgb = [number, number, number];

interface LabelLayout {
  name: string;
  caption: string;
  place: Place;
  align: 'left' | 'center' | 'right';
  style: 'opaque' | 'transparent' | 'banner';
  wrap: boolean;
  text?: Rgb;  // over a panel, the banner or a dialog's face
}

interface ButtonLayout {
  name: string;
  caption: string;
  place: Place;
}

interface PictureLayout {
  name: string;
  place: Place;
}

interface LineLayout {
  name: string;
  points: [number, number, number, number];
  colour: Rgb;
  width: number;
}

interface DialogLayout {
  name: string;
  caption: string;
  width: number;
  height: number;
  labels: LabelLayout[];
  button: ButtonLayout;
}

interface FieldLayout {
  name: string;
  place: Place;
  label: string;
  description: string;
  box: number;
  maxLength: number;  // 0: no limit
  readOnly: boolean;  // a result, never typed into
}

// A page of the tab control (PageModel::layouts(), one per page in tab order).
interface PageLayout {
  caption: string;
  fields: FieldLayout[];
  labels: LabelLayout[];
  shapes: Array<{name: string, place: Place, fill: Rgb}>;
  lines: LineLayout[];
  logo: PictureLayout;
  dialogs: DialogLayout[];
}

// A menu of the menu bar with its one command, and the command's kind (view::Command).
interface MenuEntry {
  menu: string;
  caption: string;
  command: string;
  commandCaption: string;
  kind: 'quit' | 'calculator' | 'catalogue' | 'about';
  failureTitle?: string;  // for a command that starts something
}

// The window's furniture with its pages (PageModel::windowData(), written into the page by
// make_site.py).
interface Furniture {
  window: {name: string, caption: string, place: Place};
  tabControl: {
    name: string,
    place: Place,
    tabsPerRow: number,
    accessibleName: string,
    descriptions: string[],
  };
  hint: LabelLayout;
  hintFill: Rgb;
  menus: MenuEntry[];
  about: {
    name: string,
    caption: string,
    product: string,
    place: Place,
    logo: PictureLayout,
    labels: LabelLayout[],
    lines: LineLayout[],
    button: ButtonLayout,
    face: Rgb,
  };
  accept: string;
  logoName: string;
  bannerFill: Rgb;
  pages: PageLayout[];
}

// Where the model moved the focus (focusMove(), start()): null, or the box (null: the tab
// control) and the page to bring to the front (null: the same).
type FocusMove = {box: number | null, page: number | null} | null;

// The model of the page's window (PageModel, bound as WebModel in binding.cpp).
interface WebModel {
  bind(box: number): void;
  start(): string;
  focusMove(): string;
  changes(): string;
  edit(box: number, text: string, caret: number, selLength: number): void;
  select(box: number, start: number, length: number): void;
  focus(box: number): void;
  focusTabControl(): void;
}

// What the module of the test site binds besides (MUDATRON_WEB_TEST_SURFACE in binding.cpp).
interface TestWebModel extends WebModel {
  marked(box: number): boolean;
  base(name: string): number | null | undefined;
  beeps(): number;
  numLocks(): number;
}

interface WebModelClass {
  // WINDOW: the word that names the window ("conversor", "instrumentos").
  new (decimal: string, grouping: string, currency: string, window: string): WebModel;
  regionalFault(decimal: string, grouping: string): string;
  versionLine(): string;
  makerDetails(): string;
  fileNotFound(): string;
  halt(): never;
}

interface TestWebModelClass extends WebModelClass {
  injectFault(kind: string): boolean;
}

// The module's instance, with what the page adds to it: the platform's calls into the page
// (web_platform.cpp).
interface MudatronModule {
  WebModel: WebModelClass;
  mudatronBeep?: () => void;
  mudatronShowDialog?: (name: string) => void;
}

interface ModuleSettings {
  onAbort?: (what: unknown) => void;
}

// Which failure screen start.js shows, and with what.
type Fail = (kind: 'browser' | 'load' | 'abort', detail?: string) => void;

interface Window {
  // The model's loader (mudatron.js, -sEXPORT_NAME=createMudatron).
  createMudatron(settings: ModuleSettings): Promise<MudatronModule>;
  // start.js's failure screen, and the start of view.js.
  mudatronFail: Fail;
  mudatronStart: (fail: Fail) => void;
  // Older Safari's name of the audio context.
  webkitAudioContext?: typeof AudioContext;
  // The test site's hook (tests/web/site/testhook.js).
  mudatronTest?: object;
}
