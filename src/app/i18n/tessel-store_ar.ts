<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>AboutPanel</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>AccountView</name>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>السمة</translation>
    </message>
    <message>
        <source>Automatic follows the system.</source>
        <translation>الوضع التلقائي يتبع النظام.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>Appearance choice: follow the desktop&apos;s light or dark mode</extracomment>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>Appearance choice</extracomment>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>Appearance choice</extracomment>
        <translation>داكن</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>الفتح عند تسجيل الدخول</translation>
    </message>
    <message>
        <source>The Store starts with your session and waits in the tray.</source>
        <translation>يبدأ المتجر مع جلستك وينتظر في علبة النظام.</translation>
    </message>
    <message>
        <source>The Store checks for a new version of itself once a day.</source>
        <translation>يبحث المتجر عن إصدار جديد منه مرة واحدة يوميًا.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>التحقق الآن</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>البحث عن التحديثات تلقائيًا</translation>
    </message>
    <message>
        <source>Beta versions</source>
        <translation>الإصدارات التجريبية</translation>
    </message>
    <message>
        <source>Recent activity</source>
        <translation>النشاط الأخير</translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation>لا شيء بعد</translation>
    </message>
    <message>
        <source>Installs, updates and what they changed are listed here.</source>
        <translation>تظهر هنا عمليات التثبيت والتحديث وما غيّرته.</translation>
    </message>
    <message>
        <source>Check for app updates automatically</source>
        <translation>البحث عن تحديثات التطبيقات تلقائيًا</translation>
    </message>
    <message>
        <source>Once a day while the Store runs, and never on a metered connection.</source>
        <translation>مرة يوميًا أثناء تشغيل المتجر، ولا يحدث أبدًا على اتصال محدود.</translation>
    </message>
    <message>
        <source>Update apps automatically</source>
        <translation>تحديث التطبيقات تلقائيًا</translation>
    </message>
    <message>
        <source>Installs updates of the apps that are not open, and tells you which.</source>
        <translation>يثبّت تحديثات التطبيقات غير المفتوحة ويخبرك بها.</translation>
    </message>
    <message>
        <source>Updates of Tessel Store come from your system&apos;s package manager.</source>
        <translation>تأتي تحديثات Tessel Store من مدير الحزم في نظامك.</translation>
    </message>
</context>
<context>
    <name>ActivityListModel</name>
    <message>
        <source>Could not install · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>تعذّر التثبيت · %1</translation>
    </message>
    <message>
        <source>Could not update from %1 · %2</source>
        <extracomment>%1 is the version the app stayed at, %2 says when</extracomment>
        <translation>تعذّر التحديث من %1 · %2</translation>
    </message>
    <message>
        <source>Could not go back · %1</source>
        <extracomment>%1 says when</extracomment>
        <translation>تعذّرت العودة · %1</translation>
    </message>
    <message>
        <source>Installed · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>ثُبّت · %1</translation>
    </message>
    <message>
        <source>Updated from %1 · %2</source>
        <extracomment>%1 is the version before, %2 says when</extracomment>
        <translation>حُدّث من %1 · %2</translation>
    </message>
    <message>
        <source>Went back from %1 · %2</source>
        <extracomment>%1 is the version left, %2 says when</extracomment>
        <translation>عاد من %1 · %2</translation>
    </message>
</context>
<context>
    <name>ActivityRow</name>
    <message>
        <source>Why It Failed</source>
        <translation>سبب الفشل</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>ما الذي تغيّر</translation>
    </message>
</context>
<context>
    <name>AppActionButton</name>
    <message>
        <source>Cancel</source>
        <extracomment>Stops an install or update under way</extracomment>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>AppDetailView</name>
    <message>
        <source>Website</source>
        <translation>الموقع الإلكتروني</translation>
    </message>
    <message>
        <source>Share</source>
        <extracomment>Button that opens a menu to copy the app&apos;s link</extracomment>
        <translation>مشاركة</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>نسخ الرابط</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>فتح في المتصفح</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>Heading over an app&apos;s description on its page</extracomment>
        <translation>حول التطبيق</translation>
    </message>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>تحديث مهم</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>اعرف المزيد</translation>
    </message>
</context>
<context>
    <name>AppItem</name>
    <message>
        <source>Not installed</source>
        <comment>fact.notInstalled</comment>
        <translation>غير مثبّت</translation>
    </message>
    <message>
        <source>Version %1 is available.</source>
        <translation>الإصدار %1 متاح.</translation>
    </message>
    <message>
        <source>Release notes are not available.</source>
        <translation>ملاحظات الإصدار غير متاحة.</translation>
    </message>
</context>
<context>
    <name>AppRow</name>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>تحديث مهم</translation>
    </message>
    <message>
        <source>What’s New</source>
        <translation>الجديد</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>Try Again</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>جارٍ التثبيت…</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>تنزيل</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message>
        <source>Revert to %1</source>
        <extracomment>%1 is the version the app goes back to</extracomment>
        <translation>العودة إلى %1</translation>
    </message>
</context>
<context>
    <name>Appearance</name>
    <message>
        <source>Automatic</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
</context>
<context>
    <name>Badge</name>
    <message>
        <source>Update</source>
        <extracomment>A badge on an app: an update is available (a noun, not a command)</extracomment>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Installed</source>
        <comment>badge.installed</comment>
        <translation>مثبّت</translation>
    </message>
</context>
<context>
    <name>CommandMenu</name>
    <message>
        <source>About Tessel Store</source>
        <translation>حول Tessel Store</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>البحث عن تحديثات…</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>البحث عن تحديثات التطبيقات</translation>
    </message>
</context>
<context>
    <name>ExploreView</name>
    <message>
        <source>Every Orvel app.</source>
        <translation>كل تطبيقات Orvel.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>النتائج</translation>
    </message>
    <message>
        <source>All apps</source>
        <translation>كل التطبيقات</translation>
    </message>
    <message>
        <source>All</source>
        <extracomment>A filter of the app list: every app</extracomment>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Installed</source>
        <extracomment>A filter of the app list: the apps installed on this computer</extracomment>
        <translation>المثبّتة</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>غير المثبّتة</translation>
    </message>
    <message>
        <source>No apps match.</source>
        <translation>لا توجد تطبيقات مطابقة.</translation>
    </message>
</context>
<context>
    <name>Facts</name>
    <message>
        <source>Latest version</source>
        <translation>أحدث إصدار</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>على هذا الكمبيوتر</translation>
    </message>
    <message>
        <source>Requires</source>
        <extracomment>An app&apos;s fact: the lowest system version it runs on</extracomment>
        <translation>يتطلب</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>المطوّر</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>InstallWords</name>
    <message>
        <source>This download did not pass the security check, so it was not installed.</source>
        <translation>لم يجتز هذا التنزيل فحص الأمان، لذا لم يُثبَّت.</translation>
    </message>
    <message>
        <source>The download could not be opened.</source>
        <translation>تعذّر فتح التنزيل.</translation>
    </message>
    <message>
        <source>The app could not be replaced. Quit it and try again, or update it from the app itself.</source>
        <translation>تعذّر استبدال التطبيق. أغلقه وحاول مرة أخرى، أو حدّثه من داخل التطبيق نفسه.</translation>
    </message>
    <message>
        <source>Could not reach the update feed.</source>
        <translation>تعذّر الوصول إلى موجز التحديثات.</translation>
    </message>
    <message>
        <source>The update was installed, but this computer still opens an older copy. Remove the older copy and try again.</source>
        <translation>ثُبّت التحديث، لكن هذا الكمبيوتر لا يزال يفتح نسخة أقدم. أزل النسخة الأقدم وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again.</source>
        <translation>لم يكتمل التنزيل. تحقّق من اتصالك وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Waiting for the app to quit…</source>
        <translation>في انتظار إغلاق التطبيق…</translation>
    </message>
    <message>
        <source>Downloading %1 of %2</source>
        <extracomment>The bytes of a download so far and in all: &quot;Downloading 12 MB of 48 MB&quot;.</extracomment>
        <translation>جارٍ تنزيل %1 من %2</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>جارٍ تنزيل %1</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>جارٍ التنزيل…</translation>
    </message>
    <message>
        <source>Verifying…</source>
        <translation>جارٍ التحقق…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>جارٍ التثبيت…</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>جارٍ الفتح…</translation>
    </message>
    <message>
        <source>Version %1 opens the next time you start %2.</source>
        <extracomment>An update installed while the app kept running: &quot;Version 3.2 opens the next time you start Lumen.&quot;</extracomment>
        <translation>يُفتح الإصدار %1 في المرة القادمة التي تشغّل فيها %2.</translation>
    </message>
</context>
<context>
    <name>LoadingOrFailed</name>
    <message>
        <source>The Store could not load the apps.</source>
        <translation>تعذّر على المتجر تحميل التطبيقات.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
</context>
<context>
    <name>MyAppsView</name>
    <message>
        <source>My Apps</source>
        <translation>تطبيقاتي</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>على هذا الكمبيوتر</translation>
    </message>
    <message>
        <source>None of Orvel&apos;s apps is installed here yet.</source>
        <translation>لم يُثبَّت أي تطبيق من Orvel هنا بعد.</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>غير المثبّتة</translation>
    </message>
</context>
<context>
    <name>NotesText</name>
    <message>
        <source>%1 · Released %2</source>
        <extracomment>%1 is a version, %2 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>%1 · صدر %2</translation>
    </message>
</context>
<context>
    <name>ProgressRing</name>
    <message>
        <source>Progress</source>
        <extracomment>Screen reader name of an install&apos;s progress ring</extracomment>
        <translation>التقدّم</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;RTL&quot; in languages written right to left (such as Arabic), &quot;LTR&quot; in all others.</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>ScreenshotStrip</name>
    <message>
        <source>Screenshot %1 of %2</source>
        <translation>لقطة الشاشة %1 من %2</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>تكبير</translation>
    </message>
</context>
<context>
    <name>ScreenshotViewer</name>
    <message>
        <source>Previous</source>
        <translation>السابق</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>ScreenshotViewerState</name>
    <message>
        <source>%1 / %2</source>
        <extracomment>The screenshot shown and how many there are, as in &quot;2 / 5&quot;</extracomment>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>%1, one update</source>
        <translation>%1، تحديث واحد</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n updates</source>
        <translation>
            <numerusform>%1، لا تحديثات</numerusform>
            <numerusform>%1، تحديث واحد</numerusform>
            <numerusform>%1، تحديثان</numerusform>
            <numerusform>%1، %n تحديثات</numerusform>
            <numerusform>%1، %n تحديثًا</numerusform>
            <numerusform>%1، %n تحديث</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkipButton</name>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>تخطي هذا الإصدار</translation>
    </message>
    <message>
        <source>Unskip</source>
        <translation>إلغاء التخطي</translation>
    </message>
</context>
<context>
    <name>StoreSection</name>
    <message>
        <source>Explore</source>
        <translation>استكشاف</translation>
    </message>
    <message>
        <source>My Apps</source>
        <translation>تطبيقاتي</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>التحديثات</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
</context>
<context>
    <name>StoreStatus</name>
    <message>
        <source>Everything is up to date.</source>
        <translation>كل شيء محدَّث.</translation>
    </message>
    <message>
        <source>One app to update.</source>
        <translation>تطبيق واحد بحاجة إلى تحديث.</translation>
    </message>
    <message numerus="yes">
        <source>%n apps to update.</source>
        <translation>
            <numerusform>لا توجد تطبيقات بحاجة إلى تحديث.</numerusform>
            <numerusform>تطبيق واحد بحاجة إلى تحديث.</numerusform>
            <numerusform>تطبيقان بحاجة إلى تحديث.</numerusform>
            <numerusform>%n تطبيقات بحاجة إلى تحديث.</numerusform>
            <numerusform>%n تطبيقًا بحاجة إلى تحديث.</numerusform>
            <numerusform>%n تطبيق بحاجة إلى تحديث.</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1</source>
        <extracomment>%1 says when, as &quot;3 minutes ago&quot; or &quot;yesterday&quot;</extracomment>
        <translation>آخر فحص %1</translation>
    </message>
    <message>
        <source>No updates found.</source>
        <translation>لم يُعثر على تحديثات.</translation>
    </message>
    <message>
        <source>Could not check one app: the update service did not answer.</source>
        <translation>تعذّر فحص تطبيق واحد: لم تستجب خدمة التحديثات.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: the update service did not answer.</source>
        <translation>
            <numerusform>تعذّر فحص %n تطبيق: لم تستجب خدمة التحديثات.</numerusform>
            <numerusform>تعذّر فحص تطبيق واحد: لم تستجب خدمة التحديثات.</numerusform>
            <numerusform>تعذّر فحص تطبيقين: لم تستجب خدمة التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيقات: لم تستجب خدمة التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيقًا: لم تستجب خدمة التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيق: لم تستجب خدمة التحديثات.</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not check one app: its update feed could not be read.</source>
        <translation>تعذّر فحص تطبيق واحد: تعذّرت قراءة موجز تحديثاته.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: their update feeds could not be read.</source>
        <translation>
            <numerusform>تعذّر فحص %n تطبيق: تعذّرت قراءة موجزات التحديثات.</numerusform>
            <numerusform>تعذّر فحص تطبيق واحد: تعذّرت قراءة موجز تحديثاته.</numerusform>
            <numerusform>تعذّر فحص تطبيقين: تعذّرت قراءة موجزات التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيقات: تعذّرت قراءة موجزات التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيقًا: تعذّرت قراءة موجزات التحديثات.</numerusform>
            <numerusform>تعذّر فحص %n تطبيق: تعذّرت قراءة موجزات التحديثات.</numerusform>
        </translation>
    </message>
    <message>
        <source>A beta stays until a newer release comes.</source>
        <translation>يبقى الإصدار التجريبي حتى يصدر إصدار أحدث.</translation>
    </message>
    <message>
        <source>Offers versions of the apps before they are finished.</source>
        <translation>يعرض إصدارات من التطبيقات قبل اكتمالها.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <extracomment>the name of a channel of an app&apos;s releases, as &quot;beta&quot;</extracomment>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channel %1 before they are finished.</source>
        <extracomment>%1 names a channel, as “beta”</extracomment>
        <translation>يعرض إصدارات التطبيقات من القناة %1 قبل اكتمالها.</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channels %1 before they are finished.</source>
        <extracomment>%1 names channels, as “beta” and “nightly”</extracomment>
        <translation>يعرض إصدارات التطبيقات من القنوات %1 قبل اكتمالها.</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Zoom</source>
        <extracomment>Window button: make the window fill the screen, or return it to its size</extracomment>
        <translation>تكبير</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>Open Tessel Store</source>
        <translation>فتح Tessel Store</translation>
    </message>
    <message>
        <source>Update All (%1)</source>
        <translation>تحديث الكل (%1)</translation>
    </message>
    <message>
        <source>Everything is up to date.</source>
        <translation>كل شيء محدَّث.</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>البحث عن تحديثات التطبيقات</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>البحث عن تحديثات…</translation>
    </message>
    <message>
        <source>Quit Tessel Store</source>
        <translation>إنهاء Tessel Store</translation>
    </message>
</context>
<context>
    <name>UpdateNotice</name>
    <message>
        <source>An app update is available</source>
        <translation>يتوفر تحديث لتطبيق</translation>
    </message>
    <message>
        <source>%1 app updates are available</source>
        <extracomment>%1 is a number of apps, two or more</extracomment>
        <translation>تتوفر %1 تحديثات للتطبيقات</translation>
    </message>
    <message>
        <source>An important update of %1 is available</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>يتوفر تحديث مهم لـ %1</translation>
    </message>
    <message>
        <source>Its maker asks that it be installed soon.</source>
        <translation>يطلب صانعه تثبيته قريبًا.</translation>
    </message>
    <message>
        <source>%1 was updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>حُدّث %1</translation>
    </message>
    <message>
        <source>%1 were updated</source>
        <extracomment>%1 names the apps, as &quot;Lumen and Tally&quot;</extracomment>
        <translation>حُدّثت %1</translation>
    </message>
    <message>
        <source>%1 could not be updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>تعذّر تحديث %1</translation>
    </message>
    <message>
        <source>Open the store to try again.</source>
        <translation>افتح المتجر لتحاول مجددًا.</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>تحديث الكل</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>عرض</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Software Update</source>
        <translation>تحديث البرنامج</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>تخطي هذا الإصدار</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>ذكّرني لاحقًا</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>التثبيت وإعادة التشغيل</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>UpdateWindowState</name>
    <message>
        <source>Checking for updates…</source>
        <translation>جارٍ البحث عن تحديثات…</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>لديك أحدث إصدار!</translation>
    </message>
    <message>
        <source>The update check failed.</source>
        <translation>فشل البحث عن التحديثات.</translation>
    </message>
    <message>
        <source>A new version of Tessel Store is available!</source>
        <translation>يتوفر إصدار جديد من Tessel Store!</translation>
    </message>
    <message>
        <source>Downloading Tessel Store %1…</source>
        <translation>جارٍ تنزيل Tessel Store %1…</translation>
    </message>
    <message>
        <source>Installing Tessel Store %1…</source>
        <translation>جارٍ تثبيت Tessel Store %1…</translation>
    </message>
    <message>
        <source>Starting Tessel Store %1…</source>
        <translation>جارٍ تشغيل Tessel Store %1…</translation>
    </message>
    <message>
        <source>The update could not be installed.</source>
        <translation>تعذّر تثبيت التحديث.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is the newest version.</source>
        <translation>Tessel Store %1 هو أحدث إصدار.</translation>
    </message>
    <message>
        <source>Tessel Store could not read its update feed. Check your connection and try again.</source>
        <translation>تعذّر على Tessel Store قراءة موجز التحديثات. تحقق من اتصالك وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is now available — you have %2. Would you like to install it now?</source>
        <translation>يتوفر الآن Tessel Store %1 — لديك %2. هل تريد تثبيته الآن؟</translation>
    </message>
    <message>
        <source>Tessel Store %1 did not start, so Tessel Store %2 was put back and keeps running.</source>
        <translation>لم يبدأ Tessel Store %1، لذا أُعيد Tessel Store %2 ويستمر في العمل.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again. Tessel Store %1 stays as it is.</source>
        <translation>لم يكتمل التنزيل. تحقق من اتصالك وحاول مرة أخرى. يبقى Tessel Store %1 كما هو.</translation>
    </message>
    <message>
        <source>The update did not pass the security check, so it was not installed. Tessel Store %1 stays as it is.</source>
        <translation>لم يجتز التحديث فحص الأمان، لذا لم يُثبَّت. يبقى Tessel Store %1 كما هو.</translation>
    </message>
    <message>
        <source>The update could not be opened. Tessel Store %1 stays as it is.</source>
        <translation>تعذّر فتح التحديث. يبقى Tessel Store %1 كما هو.</translation>
    </message>
    <message>
        <source>Tessel Store could not replace itself. Make sure its folder can be written, then try again. Tessel Store %1 stays as it is.</source>
        <translation>تعذّر على Tessel Store استبدال نفسه. تأكد من أن مجلده قابل للكتابة، ثم حاول مرة أخرى. يبقى Tessel Store %1 كما هو.</translation>
    </message>
</context>
<context>
    <name>UpdatesView</name>
    <message>
        <source>Updates</source>
        <translation>التحديثات</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>التحقق مجددًا</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>تحديث الكل</translation>
    </message>
    <message>
        <source>All installed apps are up to date.</source>
        <translation>كل التطبيقات المثبّتة محدَّثة.</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>إلغاء الكل</translation>
    </message>
    <message>
        <source>Hide Skipped Updates</source>
        <translation>إخفاء التحديثات المتخطاة</translation>
    </message>
    <message>
        <source>Show Skipped Updates</source>
        <translation>عرض التحديثات المتخطاة</translation>
    </message>
</context>
<context>
    <name>WhatsNewPanel</name>
    <message>
        <source>What’s New</source>
        <translation>الجديد</translation>
    </message>
    <message>
        <source>All Release Notes</source>
        <translation>كل ملاحظات الإصدارات</translation>
    </message>
</context>
</TS>
