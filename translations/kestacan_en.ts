<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AccessPoint</name>
    <message>
        <source> - ТД#1</source>
        <translation> - AP#1</translation>
    </message>
    <message>
        <source> - ТД#2</source>
        <translation> - AP#2</translation>
    </message>
</context>
<context>
    <name>AccessPointRules</name>
    <message>
        <source>Контроллер %1 работает в режиме двух точек доступа</source>
        <translation>Controller %1 works with two access points</translation>
    </message>
    <message>
        <source>Контроллер %1 не работает в режиме двух точек доступа</source>
        <translation>Controller %1 does not work with two access points</translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>Язык интерфейса не распознан: [ui] language=%1 (допустимо: %2)</source>
        <translation>Interface language not recognised: [ui] language=%1 (allowed: %2)</translation>
    </message>
    <message>
        <source>Не удалось создать папку данных %1: %2</source>
        <translation>Could not create the data folder %1: %2</translation>
    </message>
    <message>
        <source>Файл настроек не прочитан: %1</source>
        <translation>The settings file was not read: %1</translation>
    </message>
    <message>
        <source>Размер журнала не распознан: [log] maxlines=%1 (допустимо от %2 до %3; оставлено %4)</source>
        <translation>Log size not understood: [log] maxlines=%1 (allowed from %2 to %3; %4 kept)</translation>
    </message>
</context>
<context>
    <name>ArgumentEncoding</name>
    <message>
        <source>Аргумент &quot;%1&quot; не в кодировке UTF-8, в которой программа называет файлы (кодировка локали: %2): задайте его в UTF-8</source>
        <translation>The argument &quot;%1&quot; is not in UTF-8, the encoding in which the program names files (the locale&apos;s encoding: %2): give it in UTF-8</translation>
    </message>
</context>
<context>
    <name>AtomicFileWriter</name>
    <message>
        <source>нет права на запись в файл &quot;%1&quot;: %2</source>
        <translation>no permission to write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>символическая ссылка &quot;%1&quot; в общей папке &quot;%2&quot; принадлежит другому пользователю (uid %3): по ней файл не заменяется</source>
        <translation>the symbolic link &quot;%1&quot; in the shared folder &quot;%2&quot; belongs to another user (uid %3): the file is not replaced through it</translation>
    </message>
</context>
<context>
    <name>CliText</name>
    <message>
        <source>Адаптеры не найдены</source>
        <translation>No adapters found</translation>
    </message>
    <message>
        <source>Некорректный серийный номер: %1</source>
        <translation>Invalid serial number: %1</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 не найдено</source>
        <translation>Device s/n:%1 not found</translation>
    </message>
    <message>
        <source>Неизвестный параметр: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Лишний аргумент: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; имеет другие жёсткие ссылки (%2): он будет заменён новым файлом, а они сохранят прежнее содержимое</source>
        <translation>File &quot;%1&quot; has other hard links (%2): it will be replaced by a new file and they will keep the old contents</translation>
    </message>
    <message>
        <source>Параметр --ap задан дважды</source>
        <translation>Option --ap given twice</translation>
    </message>
    <message>
        <source>Параметр --ap требует значение: 1 или 2</source>
        <translation>Option --ap needs a value: 1 or 2</translation>
    </message>
    <message>
        <source>Некорректная точка доступа: %1 (допустимо 1 или 2)</source>
        <translation>Invalid access point: %1 (1 or 2 allowed)</translation>
    </message>
    <message>
        <source>: укажите --ap 1 или --ap 2</source>
        <translation>: give --ap 1 or --ap 2</translation>
    </message>
    <message>
        <source>Некорректный режим работы: %1</source>
        <translation>Invalid working mode: %1</translation>
    </message>
    <message>
        <source>Некорректное количество точек доступа: %1</source>
        <translation>Invalid number of access points: %1</translation>
    </message>
    <message>
        <source>mode get SERIAL [--ap 1|2]    print the working mode: 1 Контроль, 2 Открыто, 3 Закрыто, 0 unknown (an error result exits 1)
  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode</source>
        <translation>mode get SERIAL [--ap 1|2]    print the working mode: 1 Normal, 2 Unlocked, 3 Locked, 0 unknown (an error result exits 1)
  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode</translation>
    </message>
    <message>
        <source>Параметр %1 требует значение</source>
        <translation>Option %1 needs a value</translation>
    </message>
    <message>
        <source>Некорректное число событий: %1</source>
        <translation>Invalid number of events: %1</translation>
    </message>
    <message>
        <source>Параметр %1 задан дважды</source>
        <translation>Option %1 given twice</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 отключено от %2</source>
        <translation>Device s/n:%1 disconnected from %2</translation>
    </message>
    <message>
        <source>Все адаптеры отключены: %1</source>
        <translation>All adapters disconnected: %1</translation>
    </message>
    <message>
        <source>Параметр -o задан дважды</source>
        <translation>Option -o given twice</translation>
    </message>
    <message>
        <source>Параметр -o требует значение</source>
        <translation>Option -o needs a value</translation>
    </message>
    <message>
        <source>Считано ключей: %1</source>
        <translation>Keys read: %1</translation>
    </message>
    <message>
        <source>Записано ключей: %1 из %2</source>
        <translation>Keys written: %1 of %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить ключи в файл: </source>
        <translation>Could not save the keys to the file: </translation>
    </message>
    <message>
        <source>Не удалось сохранить ключи в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the keys to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Строка %1: тип &quot;%2&quot; не найден, ключ считан как обычный ключ</source>
        <translation>Line %1: type &quot;%2&quot; not found, the key was read as an ordinary key</translation>
    </message>
    <message>
        <source>Ещё строк с неизвестным типом, считанных как обычный ключ: %1</source>
        <translation>More lines of an unknown type read as an ordinary key: %1</translation>
    </message>
    <message>
        <source>Отброшено дубликатов номеров: %1</source>
        <translation>Duplicate numbers dropped: %1</translation>
    </message>
    <message>
        <source>Записано ключей: %1</source>
        <translation>Keys written: %1</translation>
    </message>
    <message>
        <source>Строк файла пропущено: %1, отброшено (типы, которые устройство не принимает): %2</source>
        <translation>File lines skipped: %1, dropped (types the device does not take): %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: %2</source>
        <translation>Could not open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>В файле &quot;%1&quot; нет ни одного ключа: память контроллера не очищена. Чтобы только очистить её, укажите --allow-empty</source>
        <translation>The file &quot;%1&quot; holds no key: the controller&apos;s memory was not erased. To only erase it, give --allow-empty</translation>
    </message>
    <message>
        <source>Концентратор s/n:%1: нет ответа на запрос списка устройств</source>
        <translation>Hub s/n:%1: no answer to the device list request</translation>
    </message>
    <message>
        <source>Устройство s/n:%1: нет ответа на запрос режима</source>
        <translation>Device s/n:%1: no answer to the mode request</translation>
    </message>
    <message>
        <source>Использование: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] [--lang ru|en] COMMAND ...

  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids
  --timeout MS   time-out of one exchange (default 2000)
  --names FILE   device-names file (dvsnames.db) for the device names
  --verbose      print the system messages (adapters found, lists updated)
  --lang ru|en   the language of messages and output (Russian or English)
  --version      print the version and exit
Options may stand before or after the command; &quot;--&quot; ends them (for a name that begins with &quot;-&quot;).

Commands:
</source>
        <translation>Usage: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] [--lang ru|en] COMMAND ...

  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids
  --timeout MS   time-out of one exchange (default 2000)
  --names FILE   device-names file (dvsnames.db) for the device names
  --verbose      print the system messages (adapters found, lists updated)
  --lang ru|en   the language of messages and output (Russian or English)
  --version      print the version and exit
Options may stand before or after the command; &quot;--&quot; ends them (for a name that begins with &quot;-&quot;).

Commands:
</translation>
    </message>
    <message>
        <source>Ошибка записи в стандартный вывод: %1</source>
        <translation>Error writing to standard output: %1</translation>
    </message>
    <message>
        <source>Некорректный тайм-аут: %1</source>
        <translation>Invalid time-out: %1</translation>
    </message>
    <message>
        <source>Использование: kestacan-cli %1</source>
        <translation>Usage: kestacan-cli %1</translation>
    </message>
    <message>
        <source>Неизвестная команда: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Параметр --map ждёт СТАРЫЙ=НОВЫЙ: %1</source>
        <translation>Option --map expects OLD=NEW: %1</translation>
    </message>
    <message>
        <source>Устройство %1 указано в --map дважды</source>
        <translation>Device %1 named twice in --map</translation>
    </message>
    <message>
        <source>Параметр --map только для site restore</source>
        <translation>Option --map is only for site restore</translation>
    </message>
    <message>
        <source>Параметр --dry-run только для site restore</source>
        <translation>Option --dry-run is only for site restore</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Концентратор s/n:%1: %2</source>
        <translation>Hub s/n:%1: %2</translation>
    </message>
    <message>
        <source>Порт %1: адаптер не ответил, его устройств нет в копии</source>
        <translation>Port %1: the adapter did not answer, its devices are not in the backup</translation>
    </message>
    <message>
        <source>Копия неполная: не все устройства считаны</source>
        <translation>The backup is incomplete: not every device was read</translation>
    </message>
    <message>
        <source>Устройства %1 нет в копии</source>
        <translation>Device %1 is not in the backup</translation>
    </message>
    <message>
        <source>Ничего не отправлено (--dry-run)</source>
        <translation>Nothing sent (--dry-run)</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>
Exit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation
(also a record outside its page&apos;s limits, or output that could not be written);
2 usage error (also a name that can&apos;t be stored, a record of the wrong length or not hex);
3 no answer, unknown device, no adapter found
(scan, events, overview) or every adapter gone (events). Ended by SIGTERM, SIGINT or SIGHUP: 128 + the
signal&apos;s number (events, overview: 0); the ports are closed first, but a key memory being
written after its erase is finished first (a second signal stops it at once).
</source>
        <translation>
Exit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation
(also a record outside its page&apos;s limits, or output that could not be written);
2 usage error (also a name that can&apos;t be stored, a record of the wrong length or not hex);
3 no answer, unknown device, no adapter found
(scan, events, overview) or every adapter gone (events). Ended by SIGTERM, SIGINT or SIGHUP: 128 + the
signal&apos;s number (events, overview: 0); the ports are closed first, but a key memory being
written after its erase is finished first (a second signal stops it at once).
</translation>
    </message>
    <message>
        <source>Некорректное время: %1 (секунд больше 0 и не больше %2)</source>
        <translation>Invalid time: %1 (seconds above 0, at most %2)</translation>
    </message>
    <message>
        <source>Не указана операция: backup, restore или diff</source>
        <translation>No operation given: backup, restore or diff</translation>
    </message>
    <message>
        <source>Неизвестная операция: %1 (допустимо backup, restore или diff)</source>
        <translation>Unknown operation: %1 (backup, restore or diff allowed)</translation>
    </message>
    <message>
        <source>Не указана папка резервной копии</source>
        <translation>No backup folder given</translation>
    </message>
    <message>
        <source>Параметр --map %1: устройства %2 нет среди --only</source>
        <translation>Option --map %1: device %2 is not among --only</translation>
    </message>
    <message>
        <source>Ошибка чтения ключей из файла &quot;%1&quot;: %2</source>
        <translation>Error reading keys from the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Имена устройств не сохранены в копии: %1</source>
        <translation>Device names are not in the backup: %1</translation>
    </message>
    <message>
        <source>Копия неполная</source>
        <translation>The backup is incomplete</translation>
    </message>
</context>
<context>
    <name>ConfigOperations</name>
    <message>
        <source>Пустая запись</source>
        <translation>Empty record</translation>
    </message>
    <message>
        <source>Запись содержит символ &quot;%1&quot; в позиции %2: это не шестнадцатеричная цифра</source>
        <translation>The record has the character &quot;%1&quot; at position %2: not a hexadecimal digit</translation>
    </message>
    <message>
        <source>%1,5</source>
        <translation>%1.5</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>Неверная длина записи для устройства типа %1: байт в записи: %2 (шестнадцатеричных цифр: %3), нужно: %4 (шестнадцатеричных цифр: %5)</source>
        <translation>Wrong record length for device type %1: bytes in the record: %2 (hexadecimal digits: %3), needed: %4 (hexadecimal digits: %5)</translation>
    </message>
    <message>
        <source>Контроллер %1 переведён в режим двух точек доступа</source>
        <translation>Controller %1 switched to two access points</translation>
    </message>
    <message>
        <source>Контроллер %1 переведён в режим одной точки доступа</source>
        <translation>Controller %1 switched to one access point</translation>
    </message>
</context>
<context>
    <name>ConfigProtocol</name>
    <message>
        <source>Контроль</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Открыто</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>Закрыто</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>Команда не выполнена</source>
        <translation>Command failed</translation>
    </message>
    <message>
        <source>Некорректный ответ</source>
        <translation>Invalid answer</translation>
    </message>
    <message>
        <source>Ошибка №</source>
        <translation>Error #</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Устройство не выбрано</source>
        <translation>No device selected</translation>
    </message>
    <message>
        <source>Операция не применима к выбранному устройству</source>
        <translation>The operation does not apply to the selected device</translation>
    </message>
</context>
<context>
    <name>ConverterForm</name>
    <message>
        <source>Поле &quot;%1&quot; должно содержать ровно 16 шестнадцатеричных цифр (0-9, A-F). Конфигурация не записана.</source>
        <translation>The field &quot;%1&quot; must hold exactly 16 hex digits (0-9, A-F). The configuration was not written.</translation>
    </message>
</context>
<context>
    <name>ConverterItems</name>
    <message>
        <source>Wiegand+Dallas → Клавиатура</source>
        <translation>Wiegand+Dallas → Keyboard</translation>
    </message>
    <message>
        <source>Wiegand → Dallas+Клавиатура</source>
        <translation>Wiegand → Dallas+Keyboard</translation>
    </message>
    <message>
        <source>Dallas → Wiegand+Клавиатура</source>
        <translation>Dallas → Wiegand+Keyboard</translation>
    </message>
    <message>
        <source>включена</source>
        <translation>on</translation>
    </message>
    <message>
        <source>отключена</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Wiegand авто</source>
        <translation>Wiegand auto</translation>
    </message>
    <message>
        <source>Wiegand заданной длины с CRC</source>
        <translation>Wiegand fixed length, CRC</translation>
    </message>
    <message>
        <source>Wiegand заданной длины без CRC</source>
        <translation>Wiegand fixed length, no CRC</translation>
    </message>
    <message>
        <source>Кодовая панель 4 бита</source>
        <translation>Keypad 4 bits</translation>
    </message>
    <message>
        <source>Кодовая панель 8 бит</source>
        <translation>Keypad 8 bits</translation>
    </message>
    <message>
        <source>прямой</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>обратный</source>
        <translation>reversed</translation>
    </message>
    <message>
        <source>Десятичный (dec)</source>
        <translation>Decimal (dec)</translation>
    </message>
    <message>
        <source>Шестнадцатеричный (hex)</source>
        <translation>Hexadecimal (hex)</translation>
    </message>
    <message>
        <source>Десятичный 1+2</source>
        <translation>Decimal 1+2</translation>
    </message>
    <message>
        <source>Направление преобразования:</source>
        <translation>Conversion direction:</translation>
    </message>
    <message>
        <source>Звуковая индикация встроенная:</source>
        <translation>Built-in buzzer:</translation>
    </message>
    <message>
        <source>Режим считывателя:</source>
        <translation>Reader mode:</translation>
    </message>
    <message>
        <source>Полная длина Wiegand:</source>
        <translation>Wiegand total length:</translation>
    </message>
    <message>
        <source>Проверка Wiegand CRC:</source>
        <translation>Wiegand CRC check:</translation>
    </message>
    <message>
        <source>Порядок байт:</source>
        <translation>Byte order:</translation>
    </message>
    <message>
        <source>Кол-во бит для сдвига вправо:</source>
        <translation>Bits to shift right:</translation>
    </message>
    <message>
        <source>Кол-во значащих бит после сдвига:</source>
        <translation>Significant bits after shift:</translation>
    </message>
    <message>
        <source>Формат вывода на клавиатуру:</source>
        <translation>Keyboard output format:</translation>
    </message>
    <message>
        <source>Префикс:</source>
        <translation>Prefix:</translation>
    </message>
    <message>
        <source>Разделитель для формата 1+2:</source>
        <translation>Separator for format 1+2:</translation>
    </message>
    <message>
        <source>Суффикс:</source>
        <translation>Suffix:</translation>
    </message>
    <message>
        <source>Префикс</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>Разделитель для формата 1+2</source>
        <translation>Separator for format 1+2</translation>
    </message>
    <message>
        <source>Суффикс</source>
        <translation>Suffix</translation>
    </message>
</context>
<context>
    <name>ConverterText</name>
    <message>
        <source>%1: значение %2 вне пределов от %3 до %4 (0 — без выбора).</source>
        <translation>%1: value %2 is outside %3 to %4 (0: no selection).</translation>
    </message>
    <message>
        <source>%1: значение %2 вне пределов от %3 до %4 (0 — все оставшиеся биты).</source>
        <translation>%1: value %2 is outside %3 to %4 (0: all remaining bits).</translation>
    </message>
    <message>
        <source>%1: значение %2 вне пределов от %3 до %4.</source>
        <translation>%1: value %2 is outside %3 to %4.</translation>
    </message>
    <message>
        <source>нет выбора (значение %1)</source>
        <translation>no selection (value %1)</translation>
    </message>
    <message>
        <source>Запись конвертера должна содержать 66 шестнадцатеричных цифр (33 байта), а содержит %1 символов.</source>
        <translation>A converter record must hold 66 hex digits (33 bytes); this one has %1 characters.</translation>
    </message>
    <message>
        <source>Запись конвертера содержит символ &quot;%1&quot; в позиции %2: это не шестнадцатеричная цифра.</source>
        <translation>The converter record has the character &quot;%1&quot; at position %2: not a hex digit.</translation>
    </message>
    <message>
        <source>%1: значение %2 не является кодом режима (допустимы 1, 2, 4, 5, 6).</source>
        <translation>%1: value %2 is not a mode code (allowed: 1, 2, 4, 5, 6).</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
</context>
<context>
    <name>DeviceRenamer</name>
    <message>
        <source>Изменить имя контроллера (s/n: %1)</source>
        <translation>Rename controller (s/n: %1)</translation>
    </message>
    <message>
        <source>Укажите новое имя контроллера</source>
        <translation>Enter the controller&apos;s new name</translation>
    </message>
</context>
<context>
    <name>DeviceTexts</name>
    <message>
        <source>контроллер (257)</source>
        <translation>controller (257)</translation>
    </message>
    <message>
        <source>концентратор (259)</source>
        <translation>hub (259)</translation>
    </message>
    <message>
        <source>радиоконтроллер (261)</source>
        <translation>radio controller (261)</translation>
    </message>
    <message>
        <source>конвертер (262)</source>
        <translation>converter (262)</translation>
    </message>
    <message>
        <source>контроллер ТД (%1)</source>
        <translation>door controller (%1)</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>1 ТД</source>
        <translation>1 AP</translation>
    </message>
    <message>
        <source>2 ТД</source>
        <translation>2 APs</translation>
    </message>
    <message>
        <source>Контроль</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Открыто</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>Закрыто</source>
        <translation>Locked</translation>
    </message>
</context>
<context>
    <name>DoorDescribe</name>
    <message>
        <source>не выбрано</source>
        <translation>not selected</translation>
    </message>
</context>
<context>
    <name>DoorForm</name>
    <message>
        <source>Нельзя выбрать данный тип замка при работе в режиме двух точек доступа</source>
        <translation>This lock type cannot be selected with two access points</translation>
    </message>
    <message>
        <source>Нельзя выбирать данный тип замка при работе в режиме двух точек доступа</source>
        <translation>This lock type is not allowed with two access points</translation>
    </message>
</context>
<context>
    <name>DoorItems</name>
    <message>
        <source>электромагнитный</source>
        <translation>electromagnetic</translation>
    </message>
    <message>
        <source>электромеханический</source>
        <translation>electromechanical</translation>
    </message>
    <message>
        <source>турникет</source>
        <translation>turnstile</translation>
    </message>
    <message>
        <source>только проход</source>
        <translation>passage only</translation>
    </message>
    <message>
        <source>только взлом</source>
        <translation>door forced only</translation>
    </message>
    <message>
        <source>все события</source>
        <translation>all events</translation>
    </message>
    <message>
        <source>без звука</source>
        <translation>no sound</translation>
    </message>
    <message>
        <source>Wiegand авто</source>
        <translation>Wiegand auto</translation>
    </message>
    <message>
        <source>Wiegand заданной длины</source>
        <translation>Wiegand fixed length</translation>
    </message>
    <message>
        <source>Кодовая панель 4 бита</source>
        <translation>Keypad 4 bits</translation>
    </message>
    <message>
        <source>Кодовая панель 8 бит</source>
        <translation>Keypad 8 bits</translation>
    </message>
    <message>
        <source>включена</source>
        <translation>on</translation>
    </message>
    <message>
        <source>отключена</source>
        <translation>off</translation>
    </message>
    <message>
        <source>нормально-разомкнутый (NO)</source>
        <translation>normally open (NO)</translation>
    </message>
    <message>
        <source>нормально-замкнутый (NC)</source>
        <translation>normally closed (NC)</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>нормально-включенная</source>
        <translation>normally on</translation>
    </message>
    <message>
        <source>нормально-отключенная </source>
        <translation>normally off </translation>
    </message>
    <message>
        <source>отключен</source>
        <translation>off</translation>
    </message>
    <message>
        <source>включен</source>
        <translation>on</translation>
    </message>
    <message>
        <source>1 - вход / 2 - выход</source>
        <translation>1 - entry / 2 - exit</translation>
    </message>
    <message>
        <source>1 - выход / 2 - вход</source>
        <translation>1 - exit / 2 - entry</translation>
    </message>
    <message>
        <source>4 байта</source>
        <translation>4 bytes</translation>
    </message>
    <message>
        <source>8 байт</source>
        <translation>8 bytes</translation>
    </message>
    <message>
        <source>не определена</source>
        <translation>not defined</translation>
    </message>
    <message>
        <source>звуковая</source>
        <translation>sound</translation>
    </message>
    <message>
        <source>световая</source>
        <translation>light</translation>
    </message>
    <message>
        <source>нормально-отключенная</source>
        <translation>normally off</translation>
    </message>
    <message>
        <source>Индикация внешняя (%1):</source>
        <translation>External indication (%1):</translation>
    </message>
    <message>
        <source>Режим внешней индикации (%1):</source>
        <translation>External indication mode (%1):</translation>
    </message>
</context>
<context>
    <name>DoorLabels</name>
    <message>
        <source>Тип замка:</source>
        <translation>Lock type:</translation>
    </message>
    <message>
        <source>Звуковая индикация встроенная:</source>
        <translation>Built-in buzzer:</translation>
    </message>
    <message>
        <source>Звуковая индикация внешняя:</source>
        <translation>External sound:</translation>
    </message>
    <message>
        <source>Режим считывателя:</source>
        <translation>Reader mode:</translation>
    </message>
    <message>
        <source>Длина Wiegand с учетом CRC:</source>
        <translation>Wiegand length incl. CRC:</translation>
    </message>
    <message>
        <source>Проверка Wiegand CRC:</source>
        <translation>Wiegand CRC check:</translation>
    </message>
    <message>
        <source>Режим работы геркона:</source>
        <translation>Door contact mode:</translation>
    </message>
    <message>
        <source>Режим работы внешней кнопки:</source>
        <translation>Exit button mode:</translation>
    </message>
    <message>
        <source>Световая индикация внешняя:</source>
        <translation>External light:</translation>
    </message>
    <message>
        <source>Режим работы пожарного входа:</source>
        <translation>Fire input mode:</translation>
    </message>
    <message>
        <source>Режим автодобавления ключей:</source>
        <translation>Key auto-add mode:</translation>
    </message>
    <message>
        <source>Ориентация считывателей:</source>
        <translation>Reader orientation:</translation>
    </message>
    <message>
        <source>Длина управляющего импульса:</source>
        <translation>Lock release time:</translation>
    </message>
    <message>
        <source>Время ожидание закрытия:</source>
        <translation>Door close timeout:</translation>
    </message>
    <message>
        <source>Размер ключа:</source>
        <translation>Key size:</translation>
    </message>
    <message>
        <source>Номер группы пожарной тревоги:</source>
        <translation>Fire alarm group number:</translation>
    </message>
    <message>
        <source>секунды</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Изменить режим работы точки доступа</source>
        <translation>Change access point working mode</translation>
    </message>
    <message>
        <source>Изменить режим работы контроллера</source>
        <translation>Change controller working mode</translation>
    </message>
    <message>
        <source>см. настройки точки доступа №1</source>
        <translation>see access point 1 settings</translation>
    </message>
</context>
<context>
    <name>DvsNamesFile</name>
    <message>
        <source>Не удалось открыть файл имён %1: %2</source>
        <translation>Could not open the names file %1: %2</translation>
    </message>
    <message>
        <source>Файл имён %1 повреждён (запись с позиции %2), загрузка остановлена</source>
        <translation>The names file %1 is damaged (record at offset %2); loading stopped</translation>
    </message>
    <message>
        <source>Файл имён %1 повреждён (запись с позиции %2: имя не расшифровано: проверьте параметр passphrase), загрузка остановлена</source>
        <translation>The names file %1 is damaged (record at offset %2: the name does not decrypt: check the passphrase setting); loading stopped</translation>
    </message>
    <message>
        <source>Недопустимое имя контроллера!</source>
        <translation>Invalid controller name!</translation>
    </message>
    <message>
        <source>Недопустимый символ в имени</source>
        <translation>Invalid character in the name</translation>
    </message>
    <message>
        <source>Имя контроллера содержит символы, которые нельзя сохранить</source>
        <translation>The controller name has characters that cannot be stored</translation>
    </message>
    <message>
        <source>Имя контроллера не должно быть длиннее %1 символов</source>
        <translation>The controller name must not be longer than %1 characters</translation>
    </message>
</context>
<context>
    <name>EventKind</name>
    <message>
        <source>Проходы</source>
        <translation>Passages</translation>
    </message>
    <message>
        <source>Отказы</source>
        <translation>Refusals</translation>
    </message>
    <message>
        <source>Тревоги</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Прочие</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>не задан файл журнала событий</source>
        <translation>no event log file set</translation>
    </message>
</context>
<context>
    <name>EventText</name>
    <message>
        <source>сч.%1: неизвестный ключ</source>
        <translation>reader %1: unknown key</translation>
    </message>
    <message>
        <source>сч.%1: доступ разрешен</source>
        <translation>reader %1: access granted</translation>
    </message>
    <message>
        <source>сч.%1: системная карта «контроль»</source>
        <translation>reader %1: system card &quot;Normal&quot;</translation>
    </message>
    <message>
        <source>сч.%1: системная карта «открыто»</source>
        <translation>reader %1: system card &quot;Unlocked&quot;</translation>
    </message>
    <message>
        <source>сч.%1: системная карта «закрыто»</source>
        <translation>reader %1: system card &quot;Locked&quot;</translation>
    </message>
    <message>
        <source>сч.%1: системная карта «контроль/открыто»</source>
        <translation>reader %1: system card &quot;Normal/Unlocked&quot;</translation>
    </message>
    <message>
        <source>сч.%1: системная карта «контроль/зарыто»</source>
        <translation>reader %1: system card &quot;Normal/Locked&quot;</translation>
    </message>
    <message>
        <source>сч.%1: мастер-карта</source>
        <translation>reader %1: master card</translation>
    </message>
    <message>
        <source>сч.%1: вход</source>
        <translation>reader %1: entry</translation>
    </message>
    <message>
        <source>сч.%1: въезд</source>
        <translation>reader %1: vehicle entry</translation>
    </message>
    <message>
        <source>сч.%1: выход</source>
        <translation>reader %1: exit</translation>
    </message>
    <message>
        <source>сч.%1: выезд</source>
        <translation>reader %1: vehicle exit</translation>
    </message>
    <message>
        <source>сч.%1: поднесена карта</source>
        <translation>reader %1: card presented</translation>
    </message>
    <message>
        <source>сч.%1: ошибка CRC Wiegand</source>
        <translation>reader %1: Wiegand CRC error</translation>
    </message>
    <message>
        <source>сч.%1: ошибка CRC Dallas</source>
        <translation>reader %1: Dallas CRC error</translation>
    </message>
    <message>
        <source>сч.%1: неизвестный брелок</source>
        <translation>reader %1: unknown fob</translation>
    </message>
    <message>
        <source>сч.%1: доступ разрешен (брелок)</source>
        <translation>reader %1: access granted (fob)</translation>
    </message>
    <message>
        <source>сч.%1: мастер-брелок</source>
        <translation>reader %1: master fob</translation>
    </message>
    <message>
        <source>сч.%1: брелок принят</source>
        <translation>reader %1: fob accepted</translation>
    </message>
    <message>
        <source>сч.%1: зафиксирована копия брелока</source>
        <translation>reader %1: fob copy detected</translation>
    </message>
    <message>
        <source>сч.%1: системный брелок</source>
        <translation>reader %1: system fob</translation>
    </message>
    <message>
        <source>неизвестный брелок</source>
        <translation>unknown fob</translation>
    </message>
    <message>
        <source>доступ разрешен (брелок)</source>
        <translation>access granted (fob)</translation>
    </message>
    <message>
        <source>мастер-брелок</source>
        <translation>master fob</translation>
    </message>
    <message>
        <source>брелок принят</source>
        <translation>fob accepted</translation>
    </message>
    <message>
        <source>зафиксирована копия брелока</source>
        <translation>fob copy detected</translation>
    </message>
    <message>
        <source>системный брелок</source>
        <translation>system fob</translation>
    </message>
    <message>
        <source>неизвестное событие</source>
        <translation>unknown event</translation>
    </message>
    <message>
        <source>нажата кнопка</source>
        <translation>button pressed</translation>
    </message>
    <message>
        <source>взлом</source>
        <translation>door forced</translation>
    </message>
    <message>
        <source>пожарная тревога</source>
        <translation>fire alarm</translation>
    </message>
    <message>
        <source>проход</source>
        <translation>passage</translation>
    </message>
    <message>
        <source>проезд</source>
        <translation>vehicle passage</translation>
    </message>
    <message>
        <source>вход</source>
        <translation>entry</translation>
    </message>
    <message>
        <source>въезд</source>
        <translation>vehicle entry</translation>
    </message>
    <message>
        <source>выход</source>
        <translation>exit</translation>
    </message>
    <message>
        <source>выезд</source>
        <translation>vehicle exit</translation>
    </message>
    <message>
        <source>вход по пульту</source>
        <translation>entry by remote</translation>
    </message>
    <message>
        <source>въезд по пульту</source>
        <translation>vehicle entry by remote</translation>
    </message>
    <message>
        <source>выход по пульту</source>
        <translation>exit by remote</translation>
    </message>
    <message>
        <source>выезд по пульту</source>
        <translation>vehicle exit by remote</translation>
    </message>
    <message>
        <source>нажата кнопка «вход»</source>
        <translation>&quot;Entry&quot; button pressed</translation>
    </message>
    <message>
        <source>нажата кнопка «въезд»</source>
        <translation>&quot;Vehicle entry&quot; button pressed</translation>
    </message>
    <message>
        <source>нажата кнопка «выход»</source>
        <translation>&quot;Exit&quot; button pressed</translation>
    </message>
    <message>
        <source>нажата кнопка «выезд»</source>
        <translation>&quot;Vehicle exit&quot; button pressed</translation>
    </message>
    <message>
        <source>принят брелок – кнопки: %1</source>
        <translation>fob received – buttons: %1</translation>
    </message>
    <message>
        <source>включён</source>
        <translation>switched on</translation>
    </message>
    <message>
        <source>переведён в режим контроль</source>
        <translation>switched to Normal mode</translation>
    </message>
    <message>
        <source>переведён в режим открыт</source>
        <translation>switched to Unlocked mode</translation>
    </message>
    <message>
        <source>переведён в режим закрыт</source>
        <translation>switched to Locked mode</translation>
    </message>
    <message>
        <source>режим не изменился</source>
        <translation>mode unchanged</translation>
    </message>
    <message>
        <source>записана мастер-карта</source>
        <translation>master card written</translation>
    </message>
    <message>
        <source>записана обычная карта</source>
        <translation>ordinary card written</translation>
    </message>
    <message>
        <source>записан мастер-брелок</source>
        <translation>master fob written</translation>
    </message>
    <message>
        <source>записан обычный брелок</source>
        <translation>ordinary fob written</translation>
    </message>
    <message>
        <source>удалён обычный брелок</source>
        <translation>ordinary fob deleted</translation>
    </message>
    <message>
        <source>To&lt;Tlimit1 или To&gt;Tlimit3</source>
        <translation>To&lt;Tlimit1 or To&gt;Tlimit3</translation>
    </message>
    <message>
        <source>геркон замкнут на землю</source>
        <translation>door contact shorted to ground</translation>
    </message>
    <message>
        <source>геркон «свободен»</source>
        <translation>door contact &quot;free&quot;</translation>
    </message>
    <message>
        <source> ТД2</source>
        <translation> AP2</translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>Параметр --lang требует значение: %1</source>
        <translation>Option --lang needs a value: %1</translation>
    </message>
    <message>
        <source>Неизвестный язык: %1 (допустимо: %2)</source>
        <translation>Unknown language: %1 (allowed: %2)</translation>
    </message>
</context>
<context>
    <name>IoAssign</name>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Ошибка конфигурации</source>
        <translation>Configuration error</translation>
    </message>
    <message>
        <source>Д0</source>
        <translation>D0</translation>
    </message>
    <message>
        <source>Д1</source>
        <translation>D1</translation>
    </message>
    <message>
        <source>Д2</source>
        <translation>D2</translation>
    </message>
    <message>
        <source>кнопка открытия</source>
        <translation>open button</translation>
    </message>
    <message>
        <source>кнопка закрытия</source>
        <translation>close button</translation>
    </message>
    <message>
        <source>проезд №1</source>
        <translation>passage 1</translation>
    </message>
    <message>
        <source>проезд №2</source>
        <translation>passage 2</translation>
    </message>
    <message>
        <source>нормально-открытый (NO)</source>
        <translation>normally open (NO)</translation>
    </message>
    <message>
        <source>нормально-закрытый (NС)</source>
        <translation>normally closed (NC)</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Открытие</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>Закрытие</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>Светофор-1</source>
        <translation>Traffic light 1</translation>
    </message>
    <message>
        <source>Светофор-2</source>
        <translation>Traffic light 2</translation>
    </message>
</context>
<context>
    <name>KeyFile</name>
    <message>
        <source>Файл &quot;%1&quot; содержит больше %2 строк: столько ключей не вмещает ни один контроллер. Файл не считан</source>
        <translation>The file &quot;%1&quot; has more than %2 lines: no controller holds that many keys. The file was not read</translation>
    </message>
    <message>
        <source>. Отброшено дубликатов номеров: %1</source>
        <translation>. Duplicate numbers dropped: %1</translation>
    </message>
    <message>
        <source>. Строк с неизвестным типом (считаны как обычный ключ): %1, первая — строка %2</source>
        <translation>. Lines with an unknown type (read as ordinary keys): %1, the first is line %2</translation>
    </message>
    <message>
        <source>больше %1 строк</source>
        <translation>more than %1 lines</translation>
    </message>
    <message>
        <source>строка %1 длиннее %2 байт</source>
        <translation>line %1 is longer than %2 bytes</translation>
    </message>
    <message>
        <source>строка %1 содержит больше трёх полей</source>
        <translation>line %1 has more than three fields</translation>
    </message>
</context>
<context>
    <name>KeyMemoryTransfer</name>
    <message>
        <source>Ключей записано: %1</source>
        <translation>Keys written: %1</translation>
    </message>
    <message>
        <source>Радиобрелоков записано: %1</source>
        <translation>Radio fobs written: %1</translation>
    </message>
    <message>
        <source>Ключей записано: не более %1</source>
        <translation>Keys written: at most %1</translation>
    </message>
    <message>
        <source>Радиобрелоков записано: не более %1</source>
        <translation>Radio fobs written: at most %1</translation>
    </message>
    <message>
        <source>Ошибка записи системного ключа %1 Код ошибки: %2</source>
        <translation>Error writing system key %1. Error code: %2</translation>
    </message>
    <message>
        <source>Ошибка записи системного радиобрелока %1 Код ошибки: %2</source>
        <translation>Error writing system radio fob %1. Error code: %2</translation>
    </message>
    <message>
        <source>Ошибка записи обычных ключей. Код ошибки: %1</source>
        <translation>Error writing ordinary keys. Error code: %1</translation>
    </message>
    <message>
        <source>Ошибка записи радиобрелоков. Код ошибки: %1</source>
        <translation>Error writing radio fobs. Error code: %1</translation>
    </message>
    <message>
        <source>Чтение или запись ключей уже выполняется</source>
        <translation>Keys are already being read or written</translation>
    </message>
    <message>
        <source>Считываем ключи из контроллера &quot;%1&quot;</source>
        <translation>Reading keys from controller &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Программа завершается: запись ключей не начата</source>
        <translation>The program is ending: key writing not started</translation>
    </message>
</context>
<context>
    <name>KeyMerge</name>
    <message>
        <source>Ключи в кол-ве %1 считаны из контроллера &quot;%2&quot;%3. Добавлено новых ключей в таблицу: %4</source>
        <translation>%1 keys read from controller &quot;%2&quot;%3. New keys added to the table: %4</translation>
    </message>
    <message>
        <source>Дубликатов ключей разного типа: %1. Ключам присвоен тип &quot;обычный ключ&quot;</source>
        <translation>Duplicate keys of different types: %1. They were given the type &quot;Ordinary key&quot;</translation>
    </message>
    <message>
        <source>Дубликатов радиобрелоков разного типа: %1. Радиобрелокам присвоен тип &quot;Радиобрелок&quot;</source>
        <translation>Duplicate radio fobs of different types: %1. They were given the type &quot;Radio fob&quot;</translation>
    </message>
    <message>
        <source>Ключей неизвестного типа: %1. Ключам присвоен тип &quot;обычный ключ&quot;</source>
        <translation>Keys of an unknown type: %1. They were given the type &quot;Ordinary key&quot;</translation>
    </message>
</context>
<context>
    <name>KeyTableSource</name>
    <message>
        <source>Таблица ключей пуста</source>
        <translation>The key table is empty</translation>
    </message>
    <message>
        <source>Таблица ключей введена вручную</source>
        <translation>Keys typed in by hand</translation>
    </message>
    <message>
        <source>Таблица ключей из контроллера %1, изменена</source>
        <translation>Keys from controller %1, changed</translation>
    </message>
    <message>
        <source>Таблица ключей из контроллера %1</source>
        <translation>Keys from controller %1</translation>
    </message>
    <message>
        <source>Таблица ключей из файла &quot;%1&quot;, изменена</source>
        <translation>Keys from file &quot;%1&quot;, changed</translation>
    </message>
    <message>
        <source>Таблица ключей из файла &quot;%1&quot;</source>
        <translation>Keys from file &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>KeyTypes</name>
    <message>
        <source>Обычный ключ</source>
        <translation>Ordinary key</translation>
    </message>
    <message>
        <source>Системный ключ «Контроль»</source>
        <translation>System key &quot;Normal&quot;</translation>
    </message>
    <message>
        <source>Системный ключ «Открыто»</source>
        <translation>System key &quot;Unlocked&quot;</translation>
    </message>
    <message>
        <source>Системный ключ «Закрыто»</source>
        <translation>System key &quot;Locked&quot;</translation>
    </message>
    <message>
        <source>Системный ключ «Контроль/Открыто»</source>
        <translation>System key &quot;Normal/Unlocked&quot;</translation>
    </message>
    <message>
        <source>Системный ключ «Контроль/Закрыто»</source>
        <translation>System key &quot;Normal/Locked&quot;</translation>
    </message>
    <message>
        <source>Мастер-карта</source>
        <translation>Master card</translation>
    </message>
    <message>
        <source>Радиобрелок</source>
        <translation>Radio fob</translation>
    </message>
    <message>
        <source>Мастер-радиобрелок</source>
        <translation>Master radio fob</translation>
    </message>
    <message>
        <source>Системный радиобрелок</source>
        <translation>System radio fob</translation>
    </message>
    <message>
        <source>все ключи</source>
        <translation>all keys</translation>
    </message>
    <message>
        <source>обычные ключи</source>
        <translation>ordinary keys</translation>
    </message>
    <message>
        <source>системные ключи</source>
        <translation>system keys</translation>
    </message>
    <message>
        <source>мастер-ключи</source>
        <translation>master keys</translation>
    </message>
    <message>
        <source>радиобрелоки</source>
        <translation>radio fobs</translation>
    </message>
    <message>
        <source>мастер-радиобрелоки</source>
        <translation>master radio fobs</translation>
    </message>
</context>
<context>
    <name>KeyWritePlan</name>
    <message>
        <source>Подсчитываем ключи для загрузки</source>
        <translation>Counting the keys to load</translation>
    </message>
    <message>
        <source>Операция не применима к выбранному устройству</source>
        <translation>The operation does not apply to the selected device</translation>
    </message>
    <message>
        <source>Обнаружены непподерживые данным устройство типы ключей.<byte value="xd"/>
Данный ключи, в количестве %1, не будут загружены в устройство</source>
        <translation>Key types this device does not support were found.<byte value="xd"/>
These keys (%1) will not be loaded into the device</translation>
    </message>
    <message>
        <source>Количество системных радиобрелоков не может превышать 100.<byte value="xd"/>
Текущее количество системных радиобрелоков: %1</source>
        <translation>There can be no more than 100 system radio fobs.<byte value="xd"/>
System radio fobs now: %1</translation>
    </message>
    <message>
        <source>Номер радиобрелока %1 больше 4294967295 и не может быть записан в контроллер.<byte value="xd"/>
Исправьте номер в таблице ключей; запись не выполнялась.</source>
        <translation>Radio fob number %1 is greater than 4294967295 and cannot be written to the controller.<byte value="xd"/>
Correct the number in the key table; nothing was written.</translation>
    </message>
    <message>
        <source>Количество системных ключей не может превышать 100.<byte value="xd"/>
Текущее количество системных ключей: %1</source>
        <translation>There can be no more than 100 system keys.<byte value="xd"/>
System keys now: %1</translation>
    </message>
    <message>
        <source>Количество обычных ключей (%1) превысило допустимое значение.</source>
        <translation>The number of ordinary keys (%1) exceeds the limit.</translation>
    </message>
    <message>
        <source>Количество обычных ключей (%1) превысило допустимое значение по CRC.</source>
        <translation>The number of ordinary keys (%1) exceeds the limit per CRC group.</translation>
    </message>
    <message>
        <source>Удаляем все ключи из контроллера %1</source>
        <translation>Deleting all keys from controller %1</translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Записываем системные ключи в контроллер %1</source>
        <translation>Writing system keys to controller %1</translation>
    </message>
    <message>
        <source>Выполнено: записано системных ключей - %1</source>
        <translation>Done: %L1 system keys written</translation>
    </message>
    <message>
        <source>Записываем системные радиобрелоки в контроллер %1</source>
        <translation>Writing system radio fobs to controller %1</translation>
    </message>
    <message>
        <source>Выполнено: записано системных радиобрелоков - %1</source>
        <translation>Done: %L1 system radio fobs written</translation>
    </message>
    <message>
        <source>Записываем обычные ключи в контроллер %1</source>
        <translation>Writing ordinary keys to controller %1</translation>
    </message>
    <message>
        <source>Выполнено: записано обычных ключей - %1</source>
        <translation>Done: %L1 ordinary keys written</translation>
    </message>
    <message>
        <source>Записываем радиобрелоки в контроллер %1</source>
        <translation>Writing radio fobs to controller %1</translation>
    </message>
    <message>
        <source>Выполнено: записано радиобрелоков - %1</source>
        <translation>Done: %L1 radio fobs written</translation>
    </message>
</context>
<context>
    <name>KeyWriteProgress</name>
    <message>
        <source>системных ключей - %1, системных радиобрелоков - %2, обычных ключей - %3, радиобрелоков - %4</source>
        <translation>%L1 system keys, %L2 system radio fobs, %L3 ordinary keys, %L4 radio fobs</translation>
    </message>
    <message>
        <source>Запись ключей прервана во время очистки памяти: память контроллера, возможно, уже очищена.</source>
        <translation>Key writing stopped while the memory was being erased: the controller memory may already be erased.</translation>
    </message>
    <message>
        <source>Адаптер отключён: порт %1 (адаптер s/n:%2)</source>
        <translation>Adapter disconnected: port %1 (adapter s/n:%2)</translation>
    </message>
    <message>
        <source>Адаптер отключён: порт %1</source>
        <translation>Adapter disconnected: port %1</translation>
    </message>
    <message>
        <source>записано %1 из %2, осталось ≈ %3</source>
        <translation>%1 of %2 written, about %3 left</translation>
    </message>
    <message>
        <source>записано %1 из %2</source>
        <translation>%1 of %2 written</translation>
    </message>
    <message>
        <source>Запись ключей прервана после очистки памяти: контроллер подтвердил запись %1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые и, возможно, ключи последней отправленной команды: %2.</source>
        <translation>Key writing stopped after the memory was erased: the controller confirmed writing %1. The previous keys are deleted; the controller memory now holds only the confirmed keys and possibly those of the last command sent: %2.</translation>
    </message>
    <message>
        <source>Запись ключей прервана после очистки памяти: контроллер подтвердил запись %1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые.</source>
        <translation>Key writing stopped after the memory was erased: the controller confirmed writing %1. The previous keys are deleted; the controller memory now holds only the confirmed keys.</translation>
    </message>
    <message>
        <source>Порт %1 закрыт</source>
        <translation>Port %1 closed</translation>
    </message>
</context>
<context>
    <name>KeyWritesInHand</name>
    <message>
        <source>Запись ключей в контроллер &quot;%1&quot;%2 будет дописана; повторный сигнал прервёт запись</source>
        <translation>Key writing to controller &quot;%1&quot;%2 will be finished; a second signal stops it</translation>
    </message>
</context>
<context>
    <name>NamesService</name>
    <message>
        <source>Недопустимое имя контроллера!</source>
        <translation>Invalid controller name!</translation>
    </message>
    <message>
        <source>Не удалось изменить имя контроллера!</source>
        <translation>Could not rename the controller!</translation>
    </message>
    <message>
        <source>в папку &quot;%1&quot; нельзя записать: %2</source>
        <translation>the folder &quot;%1&quot; cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>OpError</name>
    <message>
        <source>Ошибка №%1</source>
        <translation>Error %1</translation>
    </message>
</context>
<context>
    <name>PageWidgets</name>
    <message>
        <source>Получить и изменить режим работы контроллера</source>
        <translation>Get and change controller working mode</translation>
    </message>
    <message>
        <source>Показать стандартные настройки</source>
        <translation>Load default settings</translation>
    </message>
</context>
<context>
    <name>PortLockFile</name>
    <message>
        <source>порт заблокирован устаревшим файлом блокировки другого пользователя (uid %1): %2 (процесса %3 больше нет); удалите этот файл</source>
        <translation>the port is locked by another user&apos;s stale lock file (uid %1): %2 (process %3 no longer exists); delete this file</translation>
    </message>
</context>
<context>
    <name>Prompt</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>RadioDescribe</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>не выбрано</source>
        <translation>not selected</translation>
    </message>
    <message>
        <source>не выбран (код %1)</source>
        <translation>not selected (code %1)</translation>
    </message>
</context>
<context>
    <name>RadioItems</name>
    <message>
        <source>Реле1</source>
        <translation>Relay1</translation>
    </message>
    <message>
        <source>Реле2</source>
        <translation>Relay2</translation>
    </message>
    <message>
        <source>Реле3</source>
        <translation>Relay3</translation>
    </message>
    <message>
        <source>Реле4</source>
        <translation>Relay4</translation>
    </message>
    <message>
        <source>Вход &quot;%1&quot; можно использовать только один раз</source>
        <translation>Input &quot;%1&quot; can be used only once</translation>
    </message>
    <message>
        <source>Вход-выход &quot;%1&quot; можно использовать только один раз</source>
        <translation>Input/output &quot;%1&quot; can be used only once</translation>
    </message>
    <message>
        <source>Выход &quot;%1&quot; можно использовать только один раз</source>
        <translation>Output &quot;%1&quot; can be used only once</translation>
    </message>
    <message>
        <source>Радиореле</source>
        <translation>Radio relay</translation>
    </message>
    <message>
        <source>Радиосчитыватель</source>
        <translation>Radio reader</translation>
    </message>
    <message>
        <source>Шлагбаум</source>
        <translation>Barrier</translation>
    </message>
    <message>
        <source>Шлагбаум с индикацией</source>
        <translation>Barrier with lights</translation>
    </message>
    <message>
        <source>Шлюз из шлагбаумов</source>
        <translation>Double-barrier interlock</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>норм-разомкнутый (NO)</source>
        <translation>norm. open (NO)</translation>
    </message>
    <message>
        <source>норм-замкнутый (NC)</source>
        <translation>norm. closed (NC)</translation>
    </message>
    <message>
        <source>Реле 1</source>
        <translation>Relay 1</translation>
    </message>
    <message>
        <source>Реле 2</source>
        <translation>Relay 2</translation>
    </message>
    <message>
        <source>Реле 3</source>
        <translation>Relay 3</translation>
    </message>
    <message>
        <source>Реле 4</source>
        <translation>Relay 4</translation>
    </message>
    <message>
        <source>импульсный</source>
        <translation>pulse</translation>
    </message>
    <message>
        <source>потенциальный</source>
        <translation>level</translation>
    </message>
    <message>
        <source>триггера</source>
        <translation>toggle</translation>
    </message>
    <message>
        <source>Wiegand авто</source>
        <translation>Wiegand auto</translation>
    </message>
    <message>
        <source>Wiegand заданной длины</source>
        <translation>Wiegand fixed length</translation>
    </message>
    <message>
        <source>включена</source>
        <translation>on</translation>
    </message>
    <message>
        <source>отключена</source>
        <translation>off</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>4 бита в начале</source>
        <translation>4 bits at start</translation>
    </message>
    <message>
        <source>8 бит в начале</source>
        <translation>8 bits at start</translation>
    </message>
    <message>
        <source>4 бита в конце</source>
        <translation>4 bits at end</translation>
    </message>
    <message>
        <source>8 бит в конце</source>
        <translation>8 bits at end</translation>
    </message>
    <message>
        <source>Нельзя выбирать одинаковый выход на открытие и закрытие</source>
        <translation>Opening and closing cannot use the same output</translation>
    </message>
    <message>
        <source>Для данного режима работы необходимо задействовать хотя бы одну петлю</source>
        <translation>This mode needs at least one loop in use</translation>
    </message>
</context>
<context>
    <name>RadioLabels</name>
    <message>
        <source>Реле %1</source>
        <translation>Relay %1</translation>
    </message>
    <message>
        <source>кнопка %1</source>
        <translation>button %1</translation>
    </message>
    <message>
        <source>Вход петли %1:</source>
        <translation>Loop %1 input:</translation>
    </message>
    <message>
        <source>Выход светофора %1:</source>
        <translation>Light %1 output:</translation>
    </message>
    <message>
        <source>Стрела %1 опущена полностью:</source>
        <translation>Boom %1 fully down:</translation>
    </message>
    <message>
        <source>Режим шлагбаума %1:</source>
        <translation>Barrier %1 mode:</translation>
    </message>
    <message>
        <source>Выход открытия шлагбаума %1:</source>
        <translation>Barrier %1 open output:</translation>
    </message>
    <message>
        <source>Выход закрытия шлагбаума %1:</source>
        <translation>Barrier %1 close output:</translation>
    </message>
    <message>
        <source>Формат работы:</source>
        <translation>Operating format:</translation>
    </message>
    <message>
        <source>Автозапись брелоков</source>
        <translation>Auto-enrol fobs</translation>
    </message>
    <message>
        <source>Режим:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Длительность импульса (сек.):</source>
        <translation>Pulse length (s):</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Длина Wiegand с учетом CRC:</source>
        <translation>Wiegand length incl. CRC:</translation>
    </message>
    <message>
        <source>Проверка Wiegand CRC:</source>
        <translation>Wiegand CRC check:</translation>
    </message>
    <message>
        <source>Добавлять код кнопки в посылку Wiegand: </source>
        <translation>Add button code to Wiegand data: </translation>
    </message>
    <message>
        <source>Вход:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>Защитный интервал (сек.):</source>
        <translation>Guard interval (s):</translation>
    </message>
    <message>
        <source>Импульс открытия (сек.):</source>
        <translation>Open pulse (s):</translation>
    </message>
    <message>
        <source>Импульс закрытия (сек.):</source>
        <translation>Close pulse (s):</translation>
    </message>
    <message>
        <source>Выход открытия:</source>
        <translation>Open output:</translation>
    </message>
    <message>
        <source>Выход закрытия:</source>
        <translation>Close output:</translation>
    </message>
    <message>
        <source>Ожидание проезда (сек.):</source>
        <translation>Passage wait (s):</translation>
    </message>
    <message>
        <source>Ожидание закрытия (сек.):</source>
        <translation>Close wait (s):</translation>
    </message>
    <message>
        <source>Выход открытия</source>
        <translation>Open output</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Выход Wiegand</source>
        <translation>Wiegand output</translation>
    </message>
    <message>
        <source>Вход Wiegand</source>
        <translation>Wiegand input</translation>
    </message>
    <message>
        <source>Индукционные петли</source>
        <translation>Induction loops</translation>
    </message>
    <message>
        <source>Фотоэлемент безопасного закрытия</source>
        <translation>Safety photocell</translation>
    </message>
    <message>
        <source>Шлагбаум</source>
        <translation>Barrier</translation>
    </message>
    <message>
        <source>Шлагбаумы</source>
        <translation>Barriers</translation>
    </message>
    <message>
        <source>Кнопки на брелоке</source>
        <translation>Fob buttons</translation>
    </message>
    <message>
        <source>Светофоры</source>
        <translation>Traffic lights</translation>
    </message>
    <message>
        <source>Датчики положения стрелы</source>
        <translation>Boom position sensors</translation>
    </message>
</context>
<context>
    <name>RecordChanges</name>
    <message>
        <source>не считано</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>запись конфигурации:</source>
        <translation>configuration record:</translation>
    </message>
</context>
<context>
    <name>RecordFormat</name>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
</context>
<context>
    <name>RecordLimits</name>
    <message>
        <source>Байт %1 (&quot;%2&quot;)</source>
        <translation>Byte %1 (&quot;%2&quot;)</translation>
    </message>
    <message>
        <source>Байты %1-%2 (&quot;%3&quot;)</source>
        <translation>Bytes %1-%2 (&quot;%3&quot;)</translation>
    </message>
    <message>
        <source>%1 (%2 с)</source>
        <translation>%1 (%2 s)</translation>
    </message>
    <message>
        <source>%1: значение %2 не является кодом линии (допустимы 01-05, 21-25, 81-88, FF).</source>
        <translation>%1: value %2 is not a line code (allowed: 01-05, 21-25, 81-88, FF).</translation>
    </message>
    <message>
        <source>%1: значение %2 вне пределов от %3 до %4.</source>
        <translation>%1: value %2 is outside %3 to %4.</translation>
    </message>
    <message>
        <source>время %1</source>
        <translation>time %1</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>&quot;%1&quot; не является обычным файлом</source>
        <translation>&quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>файл &quot;%1&quot; слишком велик</source>
        <translation>the file &quot;%1&quot; is too large</translation>
    </message>
</context>
<context>
    <name>ServiceBulkWrite</name>
    <message>
        <source>Операция прервана!<byte value="xd"/>
Записано ключей %1 из %2</source>
        <translation>Operation stopped!<byte value="xd"/>
Keys written: %1 of %2</translation>
    </message>
    <message>
        <source>Операция успешно завершена.<byte value="xd"/>
Записано ключей %1 из %2 за время %3 мс<byte value="xd"/>
</source>
        <translation>Operation completed.<byte value="xd"/>
Keys written: %1 of %2 in %3 ms<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>SiteBackup</name>
    <message>
        <source>Копия не сохранена: %1</source>
        <translation>Backup not saved: %1</translation>
    </message>
</context>
<context>
    <name>SiteDiff</name>
    <message>
        <source>ТД#%1 </source>
        <translation>AP#%1 </translation>
    </message>
    <message>
        <source>нет в копии</source>
        <translation>not in the backup</translation>
    </message>
    <message>
        <source>нет на объекте</source>
        <translation>not on the site</translation>
    </message>
    <message>
        <source>в копии не считано: %1</source>
        <translation>not read in the backup: %1</translation>
    </message>
    <message>
        <source>тип: %1 → %2</source>
        <translation>type: %1 → %2</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>режим точек доступа: %1 → %2</source>
        <translation>access point mode: %1 → %2</translation>
    </message>
    <message>
        <source>имя: &quot;%1&quot; → &quot;%2&quot;</source>
        <translation>name: &quot;%1&quot; → &quot;%2&quot;</translation>
    </message>
    <message>
        <source>режим работы%1: %2 → %3</source>
        <translation>working mode%1: %2 → %3</translation>
    </message>
    <message>
        <source>ключи%1: добавлено %2</source>
        <translation>keys%1: added %2</translation>
    </message>
    <message>
        <source>ключи%1: удалено %2</source>
        <translation>keys%1: removed %2</translation>
    </message>
</context>
<context>
    <name>SiteFailure</name>
    <message>
        <source>устройство не найдено на объекте</source>
        <translation>device not found on the site</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>нет ответа на запрос списка устройств</source>
        <translation>no answer to the device list request</translation>
    </message>
    <message>
        <source>адаптер отключён</source>
        <translation>adapter disconnected</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>чтение списка устройств</source>
        <translation>reading the device list</translation>
    </message>
    <message>
        <source>чтение конфигурации</source>
        <translation>reading configuration</translation>
    </message>
    <message>
        <source>чтение режима работы</source>
        <translation>reading working mode</translation>
    </message>
    <message>
        <source>чтение ключей</source>
        <translation>reading keys</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 ТД#%2: %3</source>
        <translation>%1 AP#%2: %3</translation>
    </message>
</context>
<context>
    <name>SiteFile</name>
    <message>
        <source>нет поля &quot;%1&quot;</source>
        <translation>no field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ожидается строка</source>
        <translation>a string expected</translation>
    </message>
    <message>
        <source>ожидается целое число от %1 до %2</source>
        <translation>an integer from %1 to %2 expected</translation>
    </message>
    <message>
        <source>ожидается true или false</source>
        <translation>true or false expected</translation>
    </message>
    <message>
        <source>ожидается серийный номер из восьми шестнадцатеричных цифр</source>
        <translation>a serial number of eight hex digits expected</translation>
    </message>
    <message>
        <source>пустая причина</source>
        <translation>empty reason</translation>
    </message>
    <message>
        <source>ожидается объект</source>
        <translation>an object expected</translation>
    </message>
    <message>
        <source>ожидается список</source>
        <translation>a list expected</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не точка доступа (&quot;1&quot;, &quot;2&quot; или &quot;whole&quot;)</source>
        <translation>&quot;%1&quot; is not an access point (&quot;1&quot;, &quot;2&quot; or &quot;whole&quot;)</translation>
    </message>
    <message>
        <source>ожидается запись шестнадцатеричными цифрами</source>
        <translation>a record in hex digits expected</translation>
    </message>
    <message>
        <source>ожидается &quot;%1&quot;</source>
        <translation>&quot;%1&quot; expected</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: %2 (байт %3)</source>
        <translation>The file %1 is damaged: %2 (byte %3)</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: ожидается объект JSON</source>
        <translation>The file %1 is damaged: a JSON object expected</translation>
    </message>
    <message>
        <source>Копия сделана в формате %1, эта программа читает формат до %2: нужна более новая версия программы</source>
        <translation>The backup is in format %1; this program reads formats up to %2: a newer version of the program is needed</translation>
    </message>
    <message>
        <source>ожидается дата и время ISO 8601</source>
        <translation>an ISO 8601 date and time expected</translation>
    </message>
    <message>
        <source>устройство %1 указано дважды</source>
        <translation>device %1 is listed twice</translation>
    </message>
    <message>
        <source>Папка копии &quot;%1&quot; не найдена</source>
        <translation>Backup folder &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Не удалось прочитать &quot;%1&quot;: %2</source>
        <translation>Could not read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: %2</source>
        <translation>The file %1 is damaged: %2</translation>
    </message>
    <message>
        <source>неизвестный вид сбоя &quot;%1&quot;</source>
        <translation>unknown kind of failure &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неизвестный шаг &quot;%1&quot;</source>
        <translation>unknown step &quot;%1&quot;</translation>
    </message>
    <message>
        <source>код бывает только у ошибки устройства</source>
        <translation>only a device error has a code</translation>
    </message>
    <message>
        <source>у сбоя &quot;%1&quot; нет подробностей</source>
        <translation>a failure &quot;%1&quot; has no detail</translation>
    </message>
    <message>
        <source>ожидаются байты ответа шестнадцатеричными цифрами</source>
        <translation>the answer&apos;s bytes in hex digits expected</translation>
    </message>
    <message>
        <source>устройства за %1 адаптерами, а портов адаптеров в системе не больше %2</source>
        <translation>devices behind %1 adapters, but a system has at most %2 adapter ports</translation>
    </message>
    <message>
        <source>%1 устройств за адаптером %2, а он сам устройство и сообщает только о себе</source>
        <translation>%1 devices behind the adapter %2, but it is a device itself and reports only itself</translation>
    </message>
    <message>
        <source>%1 устройств за адаптером %2, а концентратор сообщает не больше %3</source>
        <translation>%1 devices behind the adapter %2, but a hub reports at most %3</translation>
    </message>
    <message>
        <source>ожидается SHA-256 из 64 шестнадцатеричных цифр</source>
        <translation>a SHA-256 of 64 hex digits expected</translation>
    </message>
    <message>
        <source>%1 устройств, а концентратор сообщает не больше %2</source>
        <translation>%1 devices, but a hub reports at most %2</translation>
    </message>
    <message>
        <source>%1 концентраторов, а портов адаптеров в системе не больше %2</source>
        <translation>%1 hubs, but a system has at most %2 adapter ports</translation>
    </message>
    <message>
        <source>%1 устройств, а адаптеры объекта сообщают не больше %2: до %3 адаптеров, до %4 устройств за концентратором</source>
        <translation>%1 devices, but the adapters of a site report at most %2: up to %3 adapters, up to %4 devices behind a hub</translation>
    </message>
</context>
<context>
    <name>SiteFolderWriter</name>
    <message>
        <source>не указана папка</source>
        <translation>no folder given</translation>
    </message>
    <message>
        <source>&quot;%1&quot; уже существует: копия пишется только в новую папку</source>
        <translation>&quot;%1&quot; already exists: a backup is written only to a new folder</translation>
    </message>
    <message>
        <source>папки &quot;%1&quot; нет</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>не удалось создать временную папку в &quot;%1&quot;: %2</source>
        <translation>could not create a temporary folder in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>временная папка не создана</source>
        <translation>the temporary folder was not created</translation>
    </message>
    <message>
        <source>не удалось создать папку &quot;%1&quot;</source>
        <translation>could not create the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось записать &quot;%1&quot;: %2</source>
        <translation>could not write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>не удалось переименовать временную папку в &quot;%1&quot;: %2</source>
        <translation>could not rename the temporary folder to &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>SiteKeyFile</name>
    <message>
        <source>файл ключей %1 повреждён: %2</source>
        <translation>key file %1 is damaged: %2</translation>
    </message>
    <message>
        <source>файл ключей %1: %2</source>
        <translation>key file %1: %2</translation>
    </message>
    <message>
        <source>ключей в нём %1, а в site.json %2</source>
        <translation>it holds %1 keys, site.json says %2</translation>
    </message>
    <message>
        <source>SHA-256 файла %1, а в site.json %2</source>
        <translation>the file&apos;s SHA-256 is %1, site.json says %2</translation>
    </message>
    <message>
        <source>строка %1: тип &quot;%2&quot; не найден</source>
        <translation>line %1: type &quot;%2&quot; not found</translation>
    </message>
    <message>
        <source>строк без номера ключа или с повторным номером: %1</source>
        <translation>lines without a key number or with a repeated number: %1</translation>
    </message>
</context>
<context>
    <name>SiteOperation</name>
    <message>
        <source>готово</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>отказ</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>нет на объекте</source>
        <translation>not on the site</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>совпадает</source>
        <translation>same</translation>
    </message>
    <message>
        <source>отличается</source>
        <translation>differs</translation>
    </message>
    <message>
        <source>нет в копии</source>
        <translation>not in the backup</translation>
    </message>
    <message>
        <source> ТД#%1</source>
        <translation> AP#%1</translation>
    </message>
</context>
<context>
    <name>SiteRestore</name>
    <message>
        <source>Устройства %1 нет в копии</source>
        <translation>Device %1 is not in the backup</translation>
    </message>
    <message>
        <source>Устройства %1 и %2 копии восстанавливаются на одно устройство %3</source>
        <translation>Devices %1 and %2 of the backup are restored onto the same device %3</translation>
    </message>
    <message>
        <source>устройство не было считано при создании копии (%1)</source>
        <translation>the device was not read when the backup was made (%1)</translation>
    </message>
    <message>
        <source>тип устройства на объекте %1, в копии %2</source>
        <translation>device type on the site %1, in the backup %2</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>режим точек доступа на объекте %1, в копии %2: устройство его не переключает</source>
        <translation>access point mode on the site %1, in the backup %2: the device does not switch it</translation>
    </message>
    <message>
        <source>режим точек доступа: %1 → %2</source>
        <translation>access point mode: %1 → %2</translation>
    </message>
    <message>
        <source>в копии лишняя запись конфигурации%1</source>
        <translation>the backup has an extra configuration record%1</translation>
    </message>
    <message>
        <source>в копии нет записи конфигурации%1</source>
        <translation>the backup has no configuration record%1</translation>
    </message>
    <message>
        <source>запись конфигурации%1: %2</source>
        <translation>configuration record%1: %2</translation>
    </message>
    <message>
        <source>запись конфигурации%1 (байт: %2)</source>
        <translation>configuration record%1 (bytes: %2)</translation>
    </message>
    <message>
        <source>в копии неверный режим работы%1</source>
        <translation>the backup has an invalid working mode%1</translation>
    </message>
    <message>
        <source>режим работы%1: %2</source>
        <translation>working mode%1: %2</translation>
    </message>
    <message>
        <source>в копии нет файла ключей%1</source>
        <translation>the backup has no key file%1</translation>
    </message>
    <message>
        <source>файл ключей %1: %2</source>
        <translation>key file %1: %2</translation>
    </message>
    <message>
        <source>ключи%1: очистить память и записать %2 (%3)</source>
        <translation>keys%1: clear the memory and write %2 (%3)</translation>
    </message>
    <message>
        <source>имя: &quot;%1&quot;</source>
        <translation>name: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>переключение режима точек доступа</source>
        <translation>switching the access point mode</translation>
    </message>
    <message>
        <source>запись конфигурации</source>
        <translation>writing configuration</translation>
    </message>
    <message>
        <source>режим работы</source>
        <translation>working mode</translation>
    </message>
    <message>
        <source>запись ключей</source>
        <translation>writing keys</translation>
    </message>
    <message>
        <source>имя не сохранено: %1</source>
        <translation>name not saved: %1</translation>
    </message>
    <message>
        <source>восстановлено не до конца: программа завершается</source>
        <translation>not restored to the end: the program is ending</translation>
    </message>
    <message>
        <source>имя &quot;%1&quot; не может быть сохранено: %2</source>
        <translation>the name &quot;%1&quot; cannot be stored: %2</translation>
    </message>
    <message>
        <source>имя не может быть сохранено: %1</source>
        <translation>the name cannot be stored: %1</translation>
    </message>
    <message>
        <source>имя: удалить &quot;%1&quot; (в копии устройство без имени)</source>
        <translation>name: remove &quot;%1&quot; (the device has no name in the backup)</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>Нет такого файла или папки</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Операция не разрешена</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>На устройстве не осталось места</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Файловая система доступна только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Часть пути не является папкой</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Это папка</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Устройство или ресурс занято</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Слишком много уровней символических ссылок</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов в системе</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Нет такого устройства</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Нет такого устройства или адреса</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Нет такого порта</source>
        <translation>No such port</translation>
    </message>
    <message>
        <source>Нет доступа к порту или порт занят другой программой</source>
        <translation>No access to the port, or another program holds it</translation>
    </message>
    <message>
        <source>Порт уже открыт</source>
        <translation>The port is open already</translation>
    </message>
    <message>
        <source>Порт не открыт</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>Ошибка записи в порт</source>
        <translation>Error writing to the port</translation>
    </message>
    <message>
        <source>Ошибка чтения из порта</source>
        <translation>Error reading from the port</translation>
    </message>
    <message>
        <source>Устройство отключено или недоступно</source>
        <translation>The device was unplugged or is not available</translation>
    </message>
    <message>
        <source>Настройка порта не поддерживается</source>
        <translation>The port does not support this setting</translation>
    </message>
    <message>
        <source>Время ожидания порта истекло</source>
        <translation>The port timed out</translation>
    </message>
    <message>
        <source>объект не закрыт</source>
        <translation>unterminated object</translation>
    </message>
    <message>
        <source>нет двоеточия после имени</source>
        <translation>missing name separator</translation>
    </message>
    <message>
        <source>массив не закрыт</source>
        <translation>unterminated array</translation>
    </message>
    <message>
        <source>нет запятой между значениями</source>
        <translation>missing value separator</translation>
    </message>
    <message>
        <source>недопустимое значение</source>
        <translation>illegal value</translation>
    </message>
    <message>
        <source>текст обрывается на числе</source>
        <translation>invalid termination by number</translation>
    </message>
    <message>
        <source>недопустимое число</source>
        <translation>illegal number</translation>
    </message>
    <message>
        <source>недопустимая escape-последовательность</source>
        <translation>invalid escape sequence</translation>
    </message>
    <message>
        <source>строка не в UTF-8</source>
        <translation>invalid UTF8 string</translation>
    </message>
    <message>
        <source>строка не закрыта</source>
        <translation>unterminated string</translation>
    </message>
    <message>
        <source>после запятой нет объекта</source>
        <translation>object is missing after a comma</translation>
    </message>
    <message>
        <source>слишком глубокая вложенность</source>
        <translation>too deeply nested document</translation>
    </message>
    <message>
        <source>слишком большой документ</source>
        <translation>too large document</translation>
    </message>
    <message>
        <source>лишние данные после конца документа</source>
        <translation>garbage at the end of the document</translation>
    </message>
    <message>
        <source>Системная ошибка %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>ошибка JSON %1</source>
        <translation>JSON error %1</translation>
    </message>
</context>
<context>
    <name>WidgetPrompt</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>WritePreview</name>
    <message>
        <source>, ТД#%1</source>
        <translation>, AP#%1</translation>
    </message>
    <message>
        <source>Не считано с выбранного устройства</source>
        <translation>Not read from the selected device</translation>
    </message>
    <message>
        <source>Записано в %1, %2</source>
        <translation>Written to %1, %2</translation>
    </message>
    <message>
        <source>Считано с %1, %2</source>
        <translation>Read from %1, %2</translation>
    </message>
    <message>
        <source>Записать конфигурацию в %1?</source>
        <translation>Write the configuration to %1?</translation>
    </message>
    <message>
        <source>Значения на странице не считаны ни с одного устройства.</source>
        <translation>The values on the page were not read from any device.</translation>
    </message>
    <message>
        <source>Значения на странице записаны не в выбранное устройство, а в %1 в %2.</source>
        <translation>The values on the page were written not to the selected device but to %1 at %2.</translation>
    </message>
    <message>
        <source>Значения на странице считаны не с выбранного устройства, а с %1 в %2.</source>
        <translation>The values on the page were read not from the selected device but from %1 at %2.</translation>
    </message>
    <message>
        <source>С %1 конфигурация не считывалась: показаны все поля.</source>
        <translation>The configuration of %1 has not been read: every field is shown.</translation>
    </message>
    <message>
        <source>Изменения против конфигурации, записанной в %1 в %2:</source>
        <translation>Changes against the configuration written to %1 at %2:</translation>
    </message>
    <message>
        <source>Изменения против конфигурации, считанной с %1 в %2:</source>
        <translation>Changes against the configuration read from %1 at %2:</translation>
    </message>
    <message>
        <source>нет изменений</source>
        <translation>no changes</translation>
    </message>
    <message>
        <source>Запись конфигурации</source>
        <translation>Configuration write</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Станет</source>
        <translation>Will be</translation>
    </message>
</context>
<context>
    <name>kesta::AccessPointDialog</name>
    <message>
        <source>Выберите точку доступа</source>
        <translation>Choose the access point</translation>
    </message>
</context>
<context>
    <name>kesta::BackupDevicesModel</name>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Сравнение</source>
        <translation>Compare</translation>
    </message>
</context>
<context>
    <name>kesta::ComExchange</name>
    <message>
        <source>Обновлён список устройств RAV2IDI_%1</source>
        <translation>Device list of RAV2IDI_%1 updated</translation>
    </message>
</context>
<context>
    <name>kesta::ConfigPage</name>
    <message>
        <source>Номер группы пожарной тревоги</source>
        <translation>Fire alarm group number</translation>
    </message>
    <message>
        <source>Конфигурация успешно записана в контроллер &quot;%1&quot;</source>
        <translation>Configuration written to controller &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Конфигурация успешно считана из контроллера &quot;%1&quot;</source>
        <translation>Configuration read from controller &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Конфигурация успешно записана в контроллер &quot;%1&quot; - ТД#%2</source>
        <translation>Configuration written to controller &quot;%1&quot; - AP#%2</translation>
    </message>
    <message>
        <source>Конфигурация успешно считана из контроллера &quot;%1&quot; - ТД#%2</source>
        <translation>Configuration read from controller &quot;%1&quot; - AP#%2</translation>
    </message>
    <message>
        <source>Выбранное устройство:</source>
        <translation>Selected device:</translation>
    </message>
    <message>
        <source>Изменить имя устройства</source>
        <translation>Rename device</translation>
    </message>
    <message>
        <source>количество точек доступа</source>
        <translation>number of access points</translation>
    </message>
    <message>
        <source>Светозвуковая сигнализация</source>
        <translation>Beep and flash</translation>
    </message>
    <message>
        <source>точка доступа № 1</source>
        <translation>Access point 1</translation>
    </message>
    <message>
        <source>Точка доступа № 2</source>
        <translation>Access point 2</translation>
    </message>
    <message>
        <source>ТД1</source>
        <translation>AP1</translation>
    </message>
    <message>
        <source>ТД2</source>
        <translation>AP2</translation>
    </message>
    <message>
        <source>Конвертер</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Радио</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Считать конфигурацию из контроллера</source>
        <translation>Read the configuration from the controller</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Записать конфигурацию в контроллер</source>
        <translation>Write the configuration to the controller</translation>
    </message>
    <message>
        <source>Конфигурация успешно считана из контроллера &quot;%1&quot;, код объекта: %2</source>
        <translation>Configuration read from controller &quot;%1&quot;, site code: %2</translation>
    </message>
    <message>
        <source>Режим работы контроллера &quot;%1&quot; изменен на &quot;%2&quot;</source>
        <translation>Working mode of controller &quot;%1&quot; changed to &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Режим работы контроллера &quot;%1&quot; ТД №%2 изменен на &quot;%3&quot;</source>
        <translation>Working mode of controller &quot;%1&quot; AP %2 changed to &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Режим точек доступа</source>
        <translation>Access point mode</translation>
    </message>
    <message>
        <source>Перевести контроллер в режим двух точек доступа?</source>
        <translation>Switch the controller to two access points?</translation>
    </message>
    <message>
        <source>Перевести контроллер в режим одной точки доступа?</source>
        <translation>Switch the controller to one access point?</translation>
    </message>
    <message>
        <source>В случае срабатывании пожарной тревоги на одном из контроллеров, все контроллеры с таким же номером группы в пределах одного сегмента CAN-шины будут также оповещены.</source>
        <translation>When a fire alarm goes off at one controller, all controllers with the same group number on the same CAN bus segment are alerted too.</translation>
    </message>
    <message>
        <source>Номер группы &quot;0&quot; — контроллер не участвует в групповом оповещении.</source>
        <translation>Group number &quot;0&quot;: the controller takes no part in group alerts.</translation>
    </message>
    <message>
        <source>Вернуть считанное</source>
        <translation>Restore what was read</translation>
    </message>
    <message>
        <source>Показать на странице конфигурацию, считанную с выбранного устройства последней</source>
        <translation>Show on the page the configuration last read from the selected device</translation>
    </message>
</context>
<context>
    <name>kesta::ConnectionDialog</name>
    <message>
        <source>Настройки подключения</source>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>Автоподключение</source>
        <translation>Connect automatically</translation>
    </message>
    <message>
        <source>Выбор номера COM-порта из списка</source>
        <translation>Choose the COM port from the list</translation>
    </message>
    <message>
        <source>Ручной ввод номера COM-порта </source>
        <translation>Enter the COM port by hand </translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Способ подключения:</source>
        <translation>Connection method:</translation>
    </message>
</context>
<context>
    <name>kesta::DebugConsole</name>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Сервисные инструменты ключей в главном окне</source>
        <translation>Service key tools in the main window</translation>
    </message>
    <message>
        <source>Сохранить трассировку</source>
        <translation>Save trace</translation>
    </message>
    <message>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Не удалось сохранить трассировку в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the trace to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Трассировка сохранена в файл &quot;%1&quot;</source>
        <translation>Trace saved to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>kesta::DeviceTreeModel</name>
    <message>
        <source>Концентратор %1</source>
        <translation>Hub %1</translation>
    </message>
    <message>
        <source>Устройств за ним: %1</source>
        <translation>Devices behind it: %1</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Имя: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Серийный номер: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>Тип: %1</source>
        <translation>Type: %1</translation>
    </message>
    <message>
        <source>Точки доступа: %1</source>
        <translation>Access points: %1</translation>
    </message>
    <message>
        <source>Режим работы: %1</source>
        <translation>Working mode: %1</translation>
    </message>
    <message>
        <source>Линия CAN концентратора: %1</source>
        <translation>Hub CAN line: %1</translation>
    </message>
    <message>
        <source>Концентратор: %1, порт %2</source>
        <translation>Hub: %1, port %2</translation>
    </message>
</context>
<context>
    <name>kesta::Discovery</name>
    <message>
        <source>порт закрылся во время опроса</source>
        <translation>the port closed during the scan</translation>
    </message>
    <message>
        <source>не удалось передать запрос</source>
        <translation>the request could not be sent</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>ответ не от адаптера</source>
        <translation>the answer is not from an adapter</translation>
    </message>
    <message>
        <source>устройство типа %1 не является адаптером</source>
        <translation>a device of type %1 is not an adapter</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 (fw: %2) подключено на %3</source>
        <translation>Device s/n:%1 (fw: %2) connected on %3</translation>
    </message>
    <message>
        <source>это папка, а не последовательный порт</source>
        <translation>this is a folder, not a serial port</translation>
    </message>
    <message>
        <source>порт занят другой программой</source>
        <translation>the port is in use by another program</translation>
    </message>
    <message>
        <source>нет доступа: добавьте пользователя в группу dialout или установите правило udev для адаптеров (см. README)</source>
        <translation>no access: add the user to the dialout group or install the udev rule for the adapters (see README)</translation>
    </message>
    <message>
        <source>нет такого порта</source>
        <translation>no such port</translation>
    </message>
    <message>
        <source>не является последовательным портом</source>
        <translation>is not a serial port</translation>
    </message>
    <message>
        <source>не удалось открыть: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>Порт %1 пропущен: %2</source>
        <translation>Port %1 skipped: %2</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 отключено от %2</source>
        <translation>Device s/n:%1 disconnected from %2</translation>
    </message>
</context>
<context>
    <name>kesta::DoorPageView</name>
    <message>
        <source>что это?</source>
        <translation>what is this?</translation>
    </message>
</context>
<context>
    <name>kesta::EventFeed</name>
    <message>
        <source>Ошибка записи событий в файл %1: %2</source>
        <translation>Error writing events to the file %1: %2</translation>
    </message>
    <message>
        <source>Включена запись событий в файл %1</source>
        <translation>Event logging to the file %1 switched on</translation>
    </message>
    <message>
        <source>Отключена запись событий в файл %1</source>
        <translation>Event logging to the file %1 switched off</translation>
    </message>
</context>
<context>
    <name>kesta::EventTableModel</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Контроллер</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Key</translation>
    </message>
</context>
<context>
    <name>kesta::EventsPage</name>
    <message>
        <source>вкл./выкл. запись событий в файл</source>
        <translation>log events to a file on/off</translation>
    </message>
    <message>
        <source>вкл./выкл. автопрокрутку событий</source>
        <translation>auto-scroll events on/off</translation>
    </message>
    <message>
        <source>сохранить таблицу в файл</source>
        <translation>save the table to a file</translation>
    </message>
    <message>
        <source>очистить таблицу</source>
        <translation>clear the table</translation>
    </message>
    <message>
        <source>Копировать номер ключа в буфер обмена</source>
        <translation>Copy the key number to the clipboard</translation>
    </message>
    <message>
        <source>Сохранить таблицу событий</source>
        <translation>Save the event table</translation>
    </message>
    <message>
        <source>Не удалось сохранить события в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the events to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>События успешно сохранены в файл &quot;%1&quot;</source>
        <translation>Events saved to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Очистить таблицу</source>
        <translation>Clear the table</translation>
    </message>
    <message>
        <source>Вы действительно хотите очистить таблицу?</source>
        <translation>Do you really want to clear the table?</translation>
    </message>
</context>
<context>
    <name>kesta::IoAssignmentDialog</name>
    <message>
        <source>Расположение:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Проезд:</source>
        <translation>Passage:</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Режим:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Действие:</source>
        <translation>Action:</translation>
    </message>
    <message>
        <source>используется</source>
        <translation>in use</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Настройка датчика Sens%1</source>
        <translation>Sensor Sens%1 setup</translation>
    </message>
    <message>
        <source>Настройка I/O #%1</source>
        <translation>I/O #%1 setup</translation>
    </message>
    <message>
        <source>Настройка реле #%1</source>
        <translation>Relay #%1 setup</translation>
    </message>
</context>
<context>
    <name>kesta::KeyTablePanel</name>
    <message>
        <source>Неверный номер ключа.</source>
        <translation>Invalid key number.</translation>
    </message>
    <message>
        <source>Неверный номер карты</source>
        <translation>Invalid card number</translation>
    </message>
    <message>
        <source>Ключ с указанным номером уже существует.</source>
        <translation>A key with this number already exists.</translation>
    </message>
    <message>
        <source>Считать ключи из файла</source>
        <translation>Load keys from a file</translation>
    </message>
    <message>
        <source>Сохранить ключи в файл</source>
        <translation>Save keys to a file</translation>
    </message>
    <message>
        <source>Очистить таблицу ключей</source>
        <translation>Clear the key table</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>найти предыдущее вхождение</source>
        <translation>find previous</translation>
    </message>
    <message>
        <source>найти следующее вхождение</source>
        <translation>find next</translation>
    </message>
    <message>
        <source>Выбрать все ключи</source>
        <translation>Select all keys</translation>
    </message>
    <message>
        <source>Снять выбор со всех ключей</source>
        <translation>Deselect all keys</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Номер ключа:</source>
        <translation>Key number:</translation>
    </message>
    <message>
        <source>Тип ключа:</source>
        <translation>Key type:</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Считать все ключи из контроллера</source>
        <translation>Read all keys from the controller</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Записать все ключи в контроллер</source>
        <translation>Write all keys to the controller</translation>
    </message>
    <message>
        <source>Показано ключей %1 из %2</source>
        <translation>Keys shown: %1 of %2</translation>
    </message>
    <message>
        <source>Неподдерживаемый тип ключа для данного устройства</source>
        <translation>This device does not support this key type</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить ключ &quot;%1&quot;</source>
        <translation>Do you really want to delete the key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Удалить ключ</source>
        <translation>Delete key</translation>
    </message>
    <message>
        <source>Вы действительно хотите очистить таблицу ключей?</source>
        <translation>Do you really want to clear the key table?</translation>
    </message>
    <message>
        <source>Вы действительно хотите считать ключи из файла в таблицу?<byte value="xd"/>
<byte value="xd"/>
ВНИМАНИЕ: перед считыванием ключей таблица будет очищена!</source>
        <translation>Do you really want to load keys from a file into the table?<byte value="xd"/>
<byte value="xd"/>
WARNING: the table will be cleared before the keys are loaded!</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: %2</source>
        <translation>Could not open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка чтения ключей из файла</source>
        <translation>Error reading keys from the file</translation>
    </message>
    <message>
        <source>Ключи в кол-ве %1 считаны из файла%2</source>
        <translation>%1 keys read from the file%2</translation>
    </message>
    <message>
        <source>Отсутствуют ключи для сохранения</source>
        <translation>There are no keys to save</translation>
    </message>
    <message>
        <source>Примечание ключа &quot;%1&quot; содержит знак &quot;;&quot;, который файл ключей не может хранить.<byte value="xd"/>
Уберите его из примечания и сохраните ключи ещё раз.</source>
        <translation>The note of key &quot;%1&quot; contains the character &quot;;&quot;, which a key file cannot hold.<byte value="xd"/>
Remove it from the note and save the keys again.</translation>
    </message>
    <message>
        <source>Примечание ключа &quot;%1&quot; содержит перенос строки, который файл ключей не может хранить.<byte value="xd"/>
Уберите его из примечания и сохраните ключи ещё раз.</source>
        <translation>The note of key &quot;%1&quot; contains a line break, which a key file cannot hold.<byte value="xd"/>
Remove it from the note and save the keys again.</translation>
    </message>
    <message>
        <source>Не удалось сохранить ключи в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the keys to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ключи успешно сохранены в файл &quot;%1&quot;</source>
        <translation>Keys saved to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Enter — сохранить изменение, Esc — отменить его</source>
        <translation>Enter saves the change, Esc cancels it</translation>
    </message>
</context>
<context>
    <name>kesta::KeysPage</name>
    <message>
        <source>Изменить имя устройства</source>
        <translation>Rename the device</translation>
    </message>
    <message>
        <source>Светозвуковая сигнализация</source>
        <translation>Beep and flash</translation>
    </message>
    <message>
        <source>Выбранное устройство:</source>
        <translation>Selected device:</translation>
    </message>
    <message>
        <source>Будут считаны все ключи из контроллера %1.<byte value="xd"/>
<byte value="xd"/>
Очистить текущую таблицу ключей перед считыванием?<byte value="xd"/>
<byte value="xd"/>
Если требуется объединить считываемые ключи и текущую таблицу ключей, нажмите &quot;Нет&quot;.</source>
        <translation>All keys will be read from controller %1.<byte value="xd"/>
<byte value="xd"/>
Clear the current key table before reading?<byte value="xd"/>
<byte value="xd"/>
To merge the keys read with the current key table, press &quot;No&quot;.</translation>
    </message>
    <message>
        <source>Считать ключи из контроллера</source>
        <translation>Read keys from the controller</translation>
    </message>
    <message>
        <source>Вы действительно хотите записать все ключи из таблицы в контроллер %1?<byte value="xd"/>
<byte value="xd"/>
ВНИМАНИЕ: перед записью ключей вся память контроллера будет очищена!<byte value="xd"/>
Во время записи ключей могут наблюдаться трудности с проходами через данный контроллер.</source>
        <translation>Do you really want to write all keys from the table to controller %1?<byte value="xd"/>
<byte value="xd"/>
WARNING: the whole controller memory will be erased before the keys are written!<byte value="xd"/>
While the keys are being written, passage through this controller may be disrupted.</translation>
    </message>
    <message>
        <source>Записать ключи в контроллер</source>
        <translation>Write keys to the controller</translation>
    </message>
    <message>
        <source>Таблица ключей считана из контроллера %1 и изменена, а записана будет в контроллер %2.</source>
        <translation>The key table was read from controller %1 and changed since; it is now to be written to controller %2.</translation>
    </message>
    <message>
        <source>Таблица ключей считана из контроллера %1, а записана будет в контроллер %2.</source>
        <translation>The key table was read from controller %1; it is now to be written to controller %2.</translation>
    </message>
    <message>
        <source>Заменить все ключи контроллера %1 ключами из таблицы контроллера %2?</source>
        <translation>Replace all keys of controller %1 with the table of controller %2?</translation>
    </message>
    <message>
        <source>Ключи другого контроллера</source>
        <translation>Keys of another controller</translation>
    </message>
    <message>
        <source>Программа не закрыта: операция с ключами закончилась ошибкой.</source>
        <translation>The program was not closed: the key operation ended with an error.</translation>
    </message>
    <message>
        <source>Идёт запись ключей в контроллер %1: %2.<byte value="xd"/>
Прерванная запись оставила бы в контроллере только часть ключей, поэтому программа не закрывается.<byte value="xd"/>
<byte value="xd"/>
Закрыть программу, когда запись закончится?</source>
        <translation>Keys are being written to controller %1: %2.<byte value="xd"/>
A write broken off would leave only part of the keys in the controller, so the program does not close now.<byte value="xd"/>
<byte value="xd"/>
Close the program when the write has ended?</translation>
    </message>
    <message>
        <source>Идёт чтение ключей из контроллера %1: %2.<byte value="xd"/>
Пока оно идёт, программа не закрывается.<byte value="xd"/>
<byte value="xd"/>
Закрыть программу, когда чтение закончится?</source>
        <translation>Keys are being read from controller %1: %2.<byte value="xd"/>
The program does not close while the read runs.<byte value="xd"/>
<byte value="xd"/>
Close the program when the read has ended?</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Программа закроется, когда операция с ключами закончится.</source>
        <translation>The program will close when the key operation has ended.</translation>
    </message>
    <message>
        <source>Выбранное устройство %1 пропало из списка устройств, выбрано %2.</source>
        <translation>The selected device %1 has left the device list; %2 is selected now.</translation>
    </message>
    <message>
        <source>Выбранное устройство %1 пропало из списка устройств, устройство не выбрано.</source>
        <translation>The selected device %1 has left the device list; no device is selected now.</translation>
    </message>
    <message>
        <source>Запись ключей идёт в прежний контроллер %1.</source>
        <translation>The key write still goes to controller %1.</translation>
    </message>
    <message>
        <source>Чтение ключей идёт из прежнего контроллера %1.</source>
        <translation>The key read still comes from controller %1.</translation>
    </message>
    <message>
        <source>Ключи в таблице — из контроллера %1.</source>
        <translation>The keys in the table are from controller %1.</translation>
    </message>
    <message>
        <source>считано ключей: %1</source>
        <translation>keys read: %1</translation>
    </message>
</context>
<context>
    <name>kesta::MainWindow</name>
    <message>
        <source>Обнаружен запущенный сервер &quot;ТАВ - Контроль доступа&quot;.
Сервер &quot;ТАВ - Контроль доступа&quot; автоматически устанавливает соединение с CAN-устройствами подключёнными к этому компьютеру.
Для того чтобы работать с CAN-устройствами через данную программу, необходимо завершить работу сервера &quot;ТАВ - Контроль доступа&quot;.

Завершить работу сервера &quot;ТАВ - Контроль доступа&quot; сейчас?</source>
        <translation>The &quot;TAV Access Control&quot; server is running.
The &quot;TAV Access Control&quot; server connects to the CAN devices attached to this computer by itself.
To work with the CAN devices through this program, the &quot;TAV Access Control&quot; server must be stopped.

Stop the &quot;TAV Access Control&quot; server now?</translation>
    </message>
    <message>
        <source>Кеста CAN  %1</source>
        <translation>Kesta CAN  %1</translation>
    </message>
    <message>
        <source>Конфигурация и режим работы</source>
        <translation>Configuration and working mode</translation>
    </message>
    <message>
        <source>Ключи</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>События</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>*Ключи*</source>
        <translation>*Keys*</translation>
    </message>
    <message>
        <source>Резервная копия объекта</source>
        <translation>Site backup</translation>
    </message>
    <message>
        <source>Сохранить, восстановить или сравнить конфигурацию и ключи всех устройств объекта</source>
        <translation>Save, restore or compare the configuration and keys of every device of the site</translation>
    </message>
    <message>
        <source>настройки подключения</source>
        <translation>connection settings</translation>
    </message>
    <message>
        <source>Устройство %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <source>Устройство &quot;%1&quot; (%2)</source>
        <translation>Device &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>Программа запущена</source>
        <translation>Program started</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ! Обнаружен запущенный сервер ТАВ - Контроль доступа.</source>
        <translation>WARNING! The TAV Access Control server is running.</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!</source>
        <translation>WARNING!</translation>
    </message>
    <message>
        <source>Сервер ТАВ - Контроль доступа завершил работу.</source>
        <translation>The TAV Access Control server has stopped.</translation>
    </message>
    <message>
        <source>Не удалось завершить работу сервера ТАВ - Контроль доступа.</source>
        <translation>Could not stop the TAV Access Control server.</translation>
    </message>
    <message>
        <source>Не удалось завершить работу сервера ТАВ - Контроль доступа: %1</source>
        <translation>Could not stop the TAV Access Control server: %1</translation>
    </message>
    <message>
        <source>Сервер ТАВ - Контроль доступа не завершил работу.</source>
        <translation>The TAV Access Control server did not stop.</translation>
    </message>
    <message>
        <source>Устройств подключено: %1   Найдено устройств: %2</source>
        <translation>Adapters connected: %1   Devices found: %2</translation>
    </message>
</context>
<context>
    <name>kesta::OverviewPage</name>
    <message>
        <source>Весь объект</source>
        <translation>Whole site</translation>
    </message>
    <message>
        <source>Сохранить изображение…</source>
        <translation>Save image…</translation>
    </message>
    <message>
        <source>весь объект</source>
        <translation>whole site</translation>
    </message>
    <message>
        <source>События по минутам за час: %1</source>
        <translation>Events, last 60 min: %1</translation>
    </message>
    <message>
        <source>Сохранить изображение</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Не удалось построить изображение графика</source>
        <translation>Could not render the chart image</translation>
    </message>
    <message>
        <source>Не удалось сохранить изображение в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the image to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Изображение графика сохранено в файл &quot;%1&quot;</source>
        <translation>Chart image saved to the file &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>kesta::RadioPageView</name>
    <message>
        <source>Длина Wiegand с учетом</source>
        <translation>Wiegand length</translation>
    </message>
</context>
<context>
    <name>kesta::SequenceEditorDialog</name>
    <message>
        <source>* - текущее значение указано для английской раскладки клавиатуры с не нажатой клавишей&lt;br&gt;Caps Lock. В остальных случаях значение может отличаться. Например, указанное здесь значение&lt;br&gt;&quot;&lt;b&gt;KEY:&lt;/b&gt;&quot;  в русской раскладке будет выглядеть как &quot;&lt;b&gt;ЛУНЖ&lt;/b&gt;&quot;.</source>
        <translation>* - the value is shown for the English keyboard layout with&lt;br&gt;Caps Lock off. Otherwise it may differ: for example, the value shown&lt;br&gt;here as &quot;&lt;b&gt;KEY:&lt;/b&gt;&quot; comes out differently in another layout.</translation>
    </message>
    <message>
        <source>Клавиатура</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Значение: * </source>
        <translation>Value: * </translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Клавиши можно набирать и на клавиатуре компьютера; Backspace удаляет последнюю.</source>
        <translation>Keys can be typed on the computer&apos;s keyboard too; Backspace removes the last one.</translation>
    </message>
</context>
<context>
    <name>kesta::ServicePage</name>
    <message>
        <source>Выполнено</source>
        <translation>Done</translation>
    </message>
    <message>
        <source> генератор ключей </source>
        <translation> key generator </translation>
    </message>
    <message>
        <source>Заполнить</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Стартовый ключ:</source>
        <translation>First key:</translation>
    </message>
    <message>
        <source>Количество ключей:</source>
        <translation>Number of keys:</translation>
    </message>
    <message>
        <source>Записать ключи</source>
        <translation>Write keys</translation>
    </message>
    <message>
        <source>Считать ключи</source>
        <translation>Read keys</translation>
    </message>
    <message>
        <source>Упорядочить список ключей по возрастанию</source>
        <translation>Sort the key list in ascending order</translation>
    </message>
    <message>
        <source>Стереть все ключи</source>
        <translation>Erase all keys</translation>
    </message>
    <message>
        <source>Проверять перед записью (Tag 09)</source>
        <translation>Check before writing (Tag 09)</translation>
    </message>
    <message>
        <source>Записать одиночный ключ</source>
        <translation>Write single key</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Номер:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>Стереть одиночный ключ</source>
        <translation>Erase single key</translation>
    </message>
    <message>
        <source>Устройство: %1</source>
        <translation>Device: %1</translation>
    </message>
    <message>
        <source>Устройство не выбрано</source>
        <translation>No device selected</translation>
    </message>
    <message>
        <source>Стереть все ключи из памяти устройства %1?</source>
        <translation>Erase all keys from the memory of device %1?</translation>
    </message>
</context>
<context>
    <name>kesta::SiteBackupDialog</name>
    <message>
        <source>Резервная копия объекта</source>
        <translation>Site backup</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Считать все устройства объекта в новую папку</source>
        <translation>Read every device of the site into a new folder</translation>
    </message>
    <message>
        <source>Восстановить…</source>
        <translation>Restore…</translation>
    </message>
    <message>
        <source>Сравнить…</source>
        <translation>Compare…</translation>
    </message>
    <message>
        <source>Вместе с ключами</source>
        <translation>Include keys</translation>
    </message>
    <message>
        <source>Устройства: %v из %m</source>
        <translation>Devices: %v of %m</translation>
    </message>
    <message>
        <source>Ключи: %v</source>
        <translation>Keys: %v</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закончить текущее устройство и остановиться</source>
        <translation>Finish the current device and stop</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Скопировать выделенные строки (или всю таблицу) в буфер обмена</source>
        <translation>Copy the selected rows (or the whole table) to the clipboard</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Устройство %1 из %2: %3</source>
        <translation>Device %1 of %2: %3</translation>
    </message>
    <message>
        <source>Новая папка резервной копии</source>
        <translation>New backup folder</translation>
    </message>
    <message>
        <source>Копия не сохранена</source>
        <translation>Backup not saved</translation>
    </message>
    <message>
        <source>Копия сохранена неполной (не все устройства считаны): %1</source>
        <translation>Backup saved incomplete (not every device was read): %1</translation>
    </message>
    <message>
        <source>Копия сохранена: %1</source>
        <translation>Backup saved: %1</translation>
    </message>
    <message>
        <source>Не восстанавливать</source>
        <translation>Do not restore</translation>
    </message>
    <message>
        <source>Замена устройства</source>
        <translation>Device replacement</translation>
    </message>
    <message>
        <source>Устройства %1 (тип %2) нет на объекте. На какое устройство восстановить его копию?</source>
        <translation>Device %1 (type %2) is not on the site. Which device should its backup be restored to?</translation>
    </message>
    <message>
        <source>Папка резервной копии для восстановления</source>
        <translation>Backup folder to restore</translation>
    </message>
    <message>
        <source>%1 → %2 (замена)</source>
        <translation>%1 → %2 (replacement)</translation>
    </message>
    <message>
        <source>Будут перезаписаны конфигурация, режимы работы, имена и ключи устройств:

%1

Продолжить?</source>
        <translation>The configuration, working modes, names and keys of these devices will be overwritten:

%1

Continue?</translation>
    </message>
    <message>
        <source>Будут перезаписаны конфигурация, режимы работы и имена устройств:

%1

Продолжить?</source>
        <translation>The configuration, working modes and names of these devices will be overwritten:

%1

Continue?</translation>
    </message>
    <message>
        <source>Восстановление объекта</source>
        <translation>Site restore</translation>
    </message>
    <message>
        <source>Восстановлено устройств: %1 из %2</source>
        <translation>Devices restored: %1 of %2</translation>
    </message>
    <message>
        <source>Папка резервной копии для сравнения</source>
        <translation>Backup folder to compare with</translation>
    </message>
    <message>
        <source>Объект совпадает с копией</source>
        <translation>The site matches the backup</translation>
    </message>
    <message>
        <source>Отличаются устройств: %1</source>
        <translation>Devices that differ: %1</translation>
    </message>
    <message>
        <source>Остановка после текущего устройства…</source>
        <translation>Stopping after the current device…</translation>
    </message>
    <message>
        <source>Открыть копию…</source>
        <translation>Open backup…</translation>
    </message>
    <message>
        <source>Выбрать сохранённую копию и показать её устройства</source>
        <translation>Choose a saved backup and list its devices</translation>
    </message>
    <message>
        <source>Записать отмеченным устройствам объекта сохранённую копию</source>
        <translation>Write the saved backup to the ticked devices of the site</translation>
    </message>
    <message>
        <source>Показать, чем отмеченные устройства объекта отличаются от сохранённой копии</source>
        <translation>Show how the ticked devices of the site differ from the saved backup</translation>
    </message>
    <message>
        <source>Копия не выбрана</source>
        <translation>No backup chosen</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Отметить все устройства копии</source>
        <translation>Tick every device of the backup</translation>
    </message>
    <message>
        <source>Только отличающиеся</source>
        <translation>Only the differing</translation>
    </message>
    <message>
        <source>Отметить только устройства, которые сравнение нашло отличающимися или отсутствующими</source>
        <translation>Tick only the devices the compare found different or missing</translation>
    </message>
    <message>
        <source>Подробности выбранного устройства</source>
        <translation>Details of the chosen device</translation>
    </message>
    <message>
        <source>Копия: %1 (%2)</source>
        <translation>Backup: %1 (%2)</translation>
    </message>
    <message>
        <source>Папка резервной копии</source>
        <translation>Backup folder</translation>
    </message>
    <message>
        <source>Не отмечено ни одного устройства копии.</source>
        <translation>No device of the backup is ticked.</translation>
    </message>
    <message>
        <source>Ни одного отмеченного устройства из копии нет на объекте.</source>
        <translation>None of the ticked devices of the backup is on the site.</translation>
    </message>
    <message>
        <source>Копия сохранена неполной (имена устройств не считаны): %1</source>
        <translation>Backup saved incomplete (device names not read): %1</translation>
    </message>
    <message>
        <source>Имена устройств не сохранены в копии: %1</source>
        <translation>Device names are not in the backup: %1</translation>
    </message>
    <message>
        <source>Отличаются устройств: %1, не удалось сравнить: %2</source>
        <translation>Devices that differ: %1, could not be compared: %2</translation>
    </message>
</context>
<context>
    <name>kesta::SiteOverviewModel</name>
    <message>
        <source>нет связи с %1</source>
        <translation>offline since %1</translation>
    </message>
    <message>
        <source>на связи</source>
        <translation>online</translation>
    </message>
    <message>
        <source>нет в списке устройств</source>
        <translation>not in the device list</translation>
    </message>
    <message>
        <source>%1 за час: %2</source>
        <translation>%1 in the hour: %2</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>ТД</source>
        <translation>APs</translation>
    </message>
    <message>
        <source>Режим работы</source>
        <translation>Working mode</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Время события</source>
        <translation>Event time</translation>
    </message>
    <message>
        <source>Последнее событие</source>
        <translation>Last event</translation>
    </message>
    <message>
        <source>За минуту</source>
        <translation>Last minute</translation>
    </message>
    <message>
        <source>За час</source>
        <translation>Last hour</translation>
    </message>
    <message>
        <source>По минутам за час</source>
        <translation>Last 60 min</translation>
    </message>
    <message>
        <source>Связь</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>kesta::SiteResultsModel</name>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Подробности</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>kesta::StatusBar</name>
    <message>
        <source>настройки подключения</source>
        <translation>connection settings</translation>
    </message>
</context>
<context>
    <name>kesta::SysLogModel</name>
    <message>
        <source>Старые сообщения удалены: %1 (журнал хранит последние %2)</source>
        <translation>Older messages removed: %1 (the log keeps the last %2)</translation>
    </message>
</context>
<context>
    <name>kesta::TraceView</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>kesta::WaitDialog</name>
    <message>
        <source>Подождите, операция выполняется</source>
        <translation>Please wait, operation in progress</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Время прошло:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Время осталось:</source>
        <translation>Remaining:</translation>
    </message>
</context>
<context>
    <name>kesta::WorkingModeDialog</name>
    <message>
        <source>Контроль</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Открыто</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>Закрыто</source>
        <translation>Locked</translation>
    </message>
</context>
<context>
    <name>kesta::keys::KeyTableModel</name>
    <message>
        <source>Номер ключа</source>
        <translation>Key number</translation>
    </message>
    <message>
        <source>Тип ключа</source>
        <translation>Key type</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Изменить ключ</source>
        <translation>Change key</translation>
    </message>
    <message>
        <source>Удалить ключ</source>
        <translation>Delete key</translation>
    </message>
</context>
</TS>
