/*
 * Keeps the program's Russian and English texts in pairs and hands out the one in the language now
 * chosen. A caller passes a Text to words() and gets the C string to print; choose_language() sets
 * the one shared choice, which is Russian until then. Many texts are printf formats, so the two
 * halves of a pair must take the same conversions in the same order: the caller passes one
 * argument list whatever the language. Russian stands first in each pair and English second, and
 * swapped halves would still compile. Several texts are only parts of a line or screen and rely on
 * what is printed before or after them.
 */
#include "cli/messages.h"

// A text without its English is an error, not a warning.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

namespace {

// Shared by the whole program and held without a lock, so it has to be set before threads that
// call words() are started.
Language chosen = Language::russian;

}  // namespace

// Only later calls of words() see the change; a pointer it has already returned goes on showing
// the earlier language.
void choose_language(Language language) {
    chosen = language;
}

// Returns the pair's own pointer, with no copy and no formatting, so the caller fills in the
// conversions and frees nothing. Any choice but English gives the Russian text.
const char* words(const Text& text) {
    return chosen == Language::english ? text.english : text.russian;
}

// The usage screen: its head, the forms of the options between its brackets, each
// option's lines on its page, and its tail.
const Text usage_head = {
    "\n"
    "Использование:\n"
    " Vaxlim <f1> <f2> [",

    "\n"
    "Usage:\n"
    " Vaxlim <f1> <f2> [",
};
// Its first character closes the bracket that usage_head leaves open; the option forms go between
// the two, so neither text can be printed alone.
const Text usage_files = {
    "]\n"
    "   f1 - Исходный файл субтитров ('-' - стандартный ввод)\n"
    "   f2 - Исправленный файл субтитров ('-' - стандартный вывод)\n",

    "]\n"
    "   f1 - the subtitle file to read ('-' for standard input)\n"
    "   f2 - the corrected subtitle file to write ('-' for standard output)\n",
};

// The same in both languages, yet written twice: a pair with one half left out does not compile
// here.
const Text usage_time_form = {"-tzh:mm:ss.tt", "-tzh:mm:ss.tt"};
// Explains the letters z, h, mm, ss and tt of usage_time_form, so a letter changed there has to
// change here as well.
const Text usage_time_lines = {
    "   -t    - сдвинуть время на указанный интервал\n"
    "   z     - знак '+' или '-', для сдвига времени вперед или назад\n"
    "   h     - часы\n"
    "   mm    - минуты\n"
    "   ss    - секунды\n"
    "   tt    - доли секунды, от одной до трёх цифр (.5, .50, .500), после точки\n"
    "           или запятой, или без них (-t+0:01:30); или просто секунды:\n"
    "           -t+2.5, -t+2.5s, -t-0.04; или миллисекунды: -t+800ms\n",

    "   -t    - shift the times by the given interval\n"
    "   z     - the sign, '+' or '-', to shift the times forward or back\n"
    "   h     - hours\n"
    "   mm    - minutes\n"
    "   ss    - seconds\n"
    "   tt    - the fraction of a second, one to three digits (.5, .50, .500),\n"
    "           after a point or a comma, or none (-t+0:01:30); or plain seconds:\n"
    "           -t+2.5, -t+2.5s, -t-0.04; or milliseconds: -t+800ms\n",
};
// The z is the sign again. It is explained in usage_time_lines and not in the lines for -f, so
// those two pages belong together.
const Text usage_video_form = {"-fz<видео>", "-fz<video>"};
const Text usage_video_lines = {
    "   -f    - сдвинуть время (вперёд или назад) на продолжительность\n"
    "           указанного видеофайла\n"
    "   <видео> - имя видеофайла (AVI, MKV, MP4...), на продолжительность\n"
    "           которого сдвигать время\n",

    "   -f    - shift the times (forward or back) by the running time\n"
    "           of the given video file\n"
    "   <video> - the name of the video file (AVI, MKV, MP4...) whose running\n"
    "           time the times are shifted by\n",
};
const Text usage_frame_rate_form = {"-ra:b", "-ra:b"};
// A fraction is written with a slash because the colon already parts the two rates: 24000/1001:25
// reads as 24000/1001 and 25.
const Text usage_frame_rate_lines = {
    "   -ra:b - пересчитать время с частоты кадров a на частоту b,\n"
    "           например -r25:23.976; частота - число (25, 23.976, 29.97)\n"
    "           или дробь (24000/1001)\n",

    "   -ra:b - convert the times from frame rate a to frame rate b,\n"
    "           e.g. -r25:23.976; a rate is a number (25, 23.976, 29.97)\n"
    "           or a fraction (24000/1001)\n",
};
const Text usage_align_form = {"-a<файл>", "-a<file>"};
// The choice before the colon also works with a folder of films: run_folder takes it off, keeps it
// as "eng:" and puts it before each film's path, so -aeng:films reads the eng track of every film
// paired there. The form with a single file name is the check, which is why this option alone
// shows a whole command line here.
const Text usage_align_lines = {
    "   -a<файл> - выровнять время по правильно синхронизированному файлу\n"
    "           субтитров или по фильму; vaxlim <f1> -a<файл> - только\n"
    "           проверка: сдвиги показываются, ничего не записывается;\n"
    "           в фильме: -a2:<файл> - его вторая дорожка субтитров,\n"
    "           -aeng:<файл> - дорожка на этом языке, -aspeech:<файл> - речь\n",

    "   -a<file> - line the times up with a correctly timed subtitle file\n"
    "           or a film; vaxlim <f1> -a<file> is only a check: the shifts\n"
    "           are shown and nothing is written; in a film: -a2:<file> its\n"
    "           second subtitle track, -aeng:<file> its track in that\n"
    "           language, -aspeech:<file> its speech\n",
};
const Text usage_soft_table_form = {"-s<файл>", "-s<file>"};
// With the points 0:01:00 - 0:01:02 and 0:02:00 - 0:02:06 the shift grows from 2 to 6 seconds, so
// a time of 0:01:30, halfway, moves by 4 seconds to 0:01:34. The limit of 50 lines is written out
// here and again in table_lines_ignored_format; the two must agree.
const Text usage_soft_table_lines = {
    "   -s<файл> - \"плавный\" сдвиг по файлу таблицы сдвигов: в нём от 1 до 50\n"
    "     строк вида \"было стало\", например\n"
    "     0:01:15.00 - 0:01:17.50\n"
    "     задающих сдвиг времени в разных точках (времена пишутся, как для -t,\n"
    "     между ними пробелы, '-' или '->'); между точками время сдвигается\n"
    "     плавно (линейная аппроксимация). Интервалы \"начало - первая точка\" и\n"
    "     \"последняя точка - конец\" также обрабатываются.\n",

    "   -s<file> - \"soft\" shift by a shift table file: 1 to 50 lines of the\n"
    "     form \"was becomes\", such as\n"
    "     0:01:15.00 - 0:01:17.50\n"
    "     which give the shift at different points (the times are written as\n"
    "     for -t, with blanks, '-' or '->' between them); between two points\n"
    "     the times move smoothly (linear interpolation). The spans \"start -\n"
    "     first point\" and \"last point - end\" are shifted too.\n",
};
const Text usage_hard_table_form = {"-h<файл>", "-h<file>"};
// With the points 0:01:00 - 0:01:02 and 0:02:00 - 0:02:05 the times between them move by 2
// seconds. The last point only ends the shifting, so its own 5 seconds are applied to nothing.
// Each shift counts from the original time, so shifts do not add up from point to point.
const Text usage_hard_table_lines = {
    "   -h<файл> - \"жёсткий\" сдвиг по файлу таблицы сдвигов того же вида:\n"
    "     после каждой точки время сдвигается от исходного на разницу\n"
    "     \"стало минус было\", время до первой точки и после последней не изменяется.\n",

    "   -h<file> - \"hard\" shift by a shift table file of the same form:\n"
    "     after each point the times move by \"becomes minus was\",\n"
    "     the times before the first point and after the last do not change.\n",
};

// The exit statuses are a contract with scripts that call the program, so their numbers must match
// what the code returns. For folders the worst file decides: 1 outweighs 3, which outweighs 0. A
// file skipped for having no subtitles leaves the status as it is, while one without its own video
// makes it 1. The option letters listed as refused names are repeated in unknown_option_format.
const Text usage_tail = {
    " Не принимаются (ошибка, ничего не записано), чтобы опечатка не затёрла файл:\n"
    "   имя файла вида параметра (-t, -f, -s, -h, -r, -a, --help, --version, /?),\n"
    "   такой файл укажите как ./-t... (в Windows .\\-t...); нераспознанный или\n"
    "   второй параметр; в Windows запуск без параметра не из консоли;\n"
    "   входной файл без субтитров (пустой, двоичный, без [Events]);\n"
    "   выходной файл, в котором уже есть субтитры другого формата.\n"
    " Папки: vaxlim <папка> <папка> [параметр] - каждый файл субтитров папки\n"
    "   в другую папку под тем же именем, несколько файлов сразу; -a<папка>\n"
    "   и -f<папка> - каждому файлу своё видео, с имени которого начинается\n"
    "   его имя (ep01.ru.srt - ep01.mkv).\n"
    " vaxlim --help - эта справка, vaxlim --version - версия программы.\n"
    " Коды завершения:\n"
    "   0 - всё сделано (при проверке по -a: сдвигам можно доверять)\n"
    "   1 - ошибка\n"
    "   2 - показана эта справка (указано меньше двух имён файлов)\n"
    "   3 - файл записан, но сделано не всё: есть строки событий без кодов времени\n",

    " Refused (an error, nothing written), so that a typo cannot overwrite a file:\n"
    "   a file name that reads as an option (-t, -f, -s, -h, -r, -a, --help,\n"
    "   --version, /?), name such a file ./-t... (on Windows .\\-t...); an unknown\n"
    "   or a second option; on Windows, a run without an option not from a\n"
    "   console; an input without subtitles (empty, binary, no [Events]);\n"
    "   an output that already holds subtitles of another format.\n"
    " Folders: vaxlim <folder> <folder> [option] - every subtitle file of a\n"
    "   folder into another folder under its own name, several files at once;\n"
    "   -a<folder> and -f<folder> - each file its own video, the one whose name\n"
    "   its name begins with (ep01.ru.srt - ep01.mkv).\n"
    " vaxlim --help shows this help, vaxlim --version the program's version.\n"
    " Exit statuses:\n"
    "   0 - all done (for a check with -a: the shifts can be trusted)\n"
    "   1 - an error\n"
    "   2 - this help was shown (fewer than two file names given)\n"
    "   3 - the file is written, but not all was done: event lines without times\n",
};

// Both 79 characters wide, as the blank that wipes them.
const Text key_prompt = {
    "---------------------------- нажмите любую клавишу ----------------------------",
    "-------------------------------- press any key --------------------------------",
};
// The first return goes back to the start of the prompt, the blanks cover it, and the second
// return leaves the cursor where the next text should begin. At 79 characters it stays within a
// line of 80 columns; a wrapped line could not be wiped this way. It has no words, so it is a
// plain string and not a Text.
const char* const key_prompt_blank =
    "\r                                                                               \r";

const Text summary_input_format = {"\nВходной файл '%s'\n", "\nInput file '%s'\n"};
// Both arguments are strings, so the compiler cannot notice the names passed in the wrong order:
// the input comes first.
const Text summary_names_format = {
    "\nВходной файл '%s'\nВыходной файл '%s'\n",
    "\nInput file '%s'\nOutput file '%s'\n",
};
// The sign is a single char and the interval a string without one: '+' and "0:00:05.00" print as
// +0:00:05.00.
const Text summary_shift_format = {"Сдвинуть время на %c%s\n", "Shift the times by %c%s\n"};
// The rates are passed as strings, not numbers, so a fraction such as 24000/1001 can be shown as
// it is.
const Text summary_frame_rate_format = {
    "Изменить частоту кадров с %s на %s\n",
    "Change the frame rate from %s to %s\n",
};

// Says only what failed; the reason follows on a line of its own. A folder that cannot be listed
// is reported with this text too.
const Text input_open_failed_format = {
    "Ошибка открытия файла на чтение '%s'\n",
    "Error opening the file for reading '%s'\n",
};
// Used as well for an output folder that could not be made, again with the reason on the next
// line.
const Text output_open_failed_format = {
    "Ошибка открытия файла на запись '%s'\n",
    "Error opening the file for writing '%s'\n",
};
const Text input_read_failed_format = {"Ошибка чтения файла '%s'\n", "Error reading the file '%s'\n"};
const Text output_write_failed_format = {"Ошибка записи в файл '%s'\n", "Error writing to the file '%s'\n"};
// The three examples show the three ways to write a time: a fraction after a point, one after a
// comma, and plain seconds.
const Text bad_time_shift_format = {
    "Неверный сдвиг времени '%s': нужны знак и время, например -t+0:00:05.00, -t-00:00:02,500 или -t+2.5\n",
    "Invalid time shift '%s': a sign and a time are needed, e.g. -t+0:00:05.00, -t-00:00:02,500 or -t+2.5\n",
};
// A shell splits the command line at blanks, so "-t +2.5" arrives as two arguments. The %s is the
// joined spelling the user should type instead.
const Text shift_apart_format = {
    "Сдвиг времени пишется слитно с -t, без пробела: %s\n",
    "Write the time shift right after -t, without a space: %s\n",
};
const Text name_apart_format = {
    "Имя файла пишется слитно с параметром, без пробела: %s\n",
    "Write the file name right after the option, without a space: %s\n",
};
const Text rates_apart_format = {
    "Частоты кадров пишутся слитно с -r, без пробела: %s\n",
    "Write the frame rates right after -r, without a space: %s\n",
};
// Here the %s is the bare option, as there is no name to join to it.
const Text name_missing_format = {
    "Не указано имя файла после %s: оно пишется слитно с параметром, без пробела\n",
    "The file name after %s is missing: it is written right after the option, without a space\n",
};
const Text bad_frame_rate_format = {
    "Неверные частоты кадров '%s': нужен вид -ra:b, например -r25:23.976 или -r24000/1001:25\n",
    "Invalid frame rates '%s': the form -ra:b is needed, e.g. -r25:23.976 or -r24000/1001:25\n",
};
// UTF-16 text is made of two-byte units, so a file of, say, 5 bytes cannot be whole, and a
// surrogate means a character only together with its partner.
const Text script_malformed_format = {
    "Ошибка в файле '%s': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n",
    "Error in the file '%s': invalid UTF-16 text (an unpaired surrogate or an odd number of bytes)\n",
};
// Ends a run on one file. A folder run sets such a file aside with skipped_not_subtitles_format
// and goes on with the others.
const Text not_subtitles_format = {
    "Файл '%s' - не файл субтитров, ничего не записано\n",
    "The file '%s' is not a subtitle file, nothing was written\n",
};
// The order is the output's name, the format found in it, then the input's format. All three are
// strings, so the last two swapped would compile and tell the user the opposite.
const Text other_format_output_format = {
    "Выходной файл '%s' уже есть, и в нём субтитры другого формата (%s), чем во входном (%s): он не заменён\n",
    "The output file '%s' exists and holds subtitles of another format (%s) than the input (%s): it was not "
    "replaced\n",
};
// A warning and not a refusal: the file is written, in the input's format. The second argument is
// the format the name suggests, the third the one really used.
const Text output_name_other_format_format = {
    "Предупреждение: по имени выходного файла '%s' это %s, но он записан в формате входного (%s)\n",
    "Warning: the name of the output file '%s' says %s, but it is written in the input's format (%s)\n",
};
// The wording for a single line; untimed_events_warning_format is the one for several. The count
// is a %ld, so the caller must pass a long, while the line numbers come as a ready string.
const Text untimed_event_warning_format = {
    "Предупреждение: строк событий без кодов времени, оставленных без изменений: %ld (строка %s)\n",
    "Warning: event lines without time codes, left unchanged: %ld (line %s)\n",
};
const Text frame_rate_assumed_warning_text = {
    "Предупреждение: в файле не указана частота кадров; кадры сочтены при 23.976 в секунду\n",
    "Warning: the file gives no frame rate; its frames were counted at 23.976 per second\n",
};
const Text untimed_events_warning_format = {
    "Предупреждение: строк событий без кодов времени, оставленных без изменений: %ld (строки %s)\n",
    "Warning: event lines without time codes, left unchanged: %ld (lines %s)\n",
};

// Kept apart from input_open_failed_format because a run with -s or -h reads two files, and the
// user has to know which of them failed.
const Text table_open_failed_format = {
    "Ошибка открытия файла таблицы сдвигов '%s'\n",
    "Error opening the shift table file '%s'\n",
};
// In a folder run the table is loaded before any file is looked at, so this error ends the run
// with nothing written.
const Text table_bad_line_format = {
    "Ошибка в файле таблицы сдвигов '%s', строка %d: нужны два времени, было и стало, например 0:01:15.00 - "
    "0:01:17.50\n",
    "Error in the shift table file '%s', line %d: two times are needed, was and becomes, e.g. 0:01:15.00 - "
    "0:01:17.50\n",
};
const Text table_malformed_format = {
    "Ошибка в файле таблицы сдвигов '%s': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n",
    "Error in the shift table file '%s': invalid UTF-16 text (an unpaired surrogate or an odd number of bytes)\n",
};
// Points have to go forward in time, or there would be no span between one and the next: 0:01:10
// below 0:01:15 is refused. The wording covers a smaller time only, not an equal one.
const Text table_was_decreases_format = {
    "Ошибка в файле таблицы сдвигов '%s', строка %d: время \"было\" меньше, чем в строке выше\n",
    "Error in the shift table file '%s', line %d: the \"was\" time is less than in the line above\n",
};
// The run goes on with the first 50 points: of 60 lines the last 10 have no effect, so the end of
// the film may be shifted otherwise than the user meant.
const Text table_lines_ignored_format = {
    "Предупреждение: в файле таблицы сдвигов '%s' больше 50 строк, строки после 50-й не прочитаны\n",
    "Warning: the shift table file '%s' has more than 50 lines, the lines after the 50th were not read\n",
};
const Text hard_table_title = {"Используемые сдвиги (жёсткие):\n", "Shifts used (hard):\n"};
const Text soft_table_title = {"Используемые сдвиги (плавные):\n", "Shifts used (soft):\n"};

// Meant for an option written first, as in "vaxlim -t+2.5 in.srt out.srt".
const Text input_like_option_format = {
    "Неверное имя входного файла '%s': это параметр, а параметр пишется после имён двух файлов\n",
    "Invalid input file name '%s': it is an option, and an option is written after the two file names\n",
};
// Meant for a forgotten second name, as in "vaxlim in.srt -t+2.5". Taken literally, that would
// write a file called -t+2.5 with its times unchanged.
const Text output_like_option_format = {
    "Неверное имя выходного файла '%s': это параметр; не пропущено ли имя выходного файла?\n",
    "Invalid output file name '%s': it is an option; was the output file name left out?\n",
};
// Filled from name_apart_from_options(): -t becomes ./-t, or .\-t on Windows. There the function
// returns an empty string for a name no file can have, such as /?, and then this line has no name
// to offer.
const Text name_apart_from_options_format = {
    "Файл с таким именем укажите так: '%s'\n",
    "Name a file of that name so: '%s'\n",
};
// A new option letter has to be added to this list by hand, as well as to the usage texts.
const Text unknown_option_format = {
    "Неизвестный параметр '%s': нужен один из -t, -f, -s, -h, -r, -a (справка: vaxlim --help)\n",
    "Unknown option '%s': one of -t, -f, -s, -h, -r, -a is needed (help: vaxlim --help)\n",
};
// The %s stands without quotes because it may hold several arguments, already joined into one
// string by the caller.
const Text extra_arguments_format = {
    "Лишние аргументы %s: после имён двух файлов пишется не больше одного параметра\n",
    "Extra arguments %s: at most one option is written after the two file names\n",
};
// Fits a console that holds this process alone, which started_in_own_console() tests: no shell
// shares it, so nobody typed the command there.
const Text outside_console_text = {
    "Vaxlim запущен не из консоли (на него перетащили файлы?): ничего не записано.\n"
    "Откройте командную строку и запустите в ней: vaxlim <f1> <f2> [параметр]\n",
    "Vaxlim was not started from a console (were files dropped on it?): nothing was written.\n"
    "Open a command prompt and run it there: vaxlim <f1> <f2> [option]\n",
};
// The only point is both the first and the last. Times before the first and after the last stay as
// they are, so nothing is left to move.
const Text one_point_hard_table_warning = {
    "Предупреждение: жёсткий сдвиг по одной точке ничего не меняет; вторая точка задаёт конец сдвига\n",
    "Warning: a hard shift by one point changes nothing; a second point sets the end of the shift\n",
};
// The second count is part of the first. Shifted back by 5 seconds, an event from 0:00:01 to
// 0:00:03 stops at zero at both ends and is in both counts; one from 0:00:04 to 0:00:06 becomes 0
// to 0:00:01 and is in the first only.
const Text clamped_events_warning_format = {
    "Предупреждение: событий, время которых остановлено на нуле или на наибольшем времени формата: %ld, "
    "из них стали нулевой длины: %ld\n",
    "Warning: events whose times stopped at zero or at the largest time of the format: %ld, "
    "of them left with no duration: %ld\n",
};

const Text video_open_failed_format = {"Ошибка открытия видеофайла '%s'\n", "Error opening the video file '%s'\n"};
const Text avi_only_build_text = {"Эта сборка читает только AVI-файлы\n", "This build reads AVI files only\n"};

// The line after an open, read or write error that says why.
const Text reason_missing_text = {"Причина: нет такого файла или папки\n", "Reason: no such file or folder\n"};
const Text reason_no_permission_text = {"Причина: нет прав доступа\n", "Reason: permission denied\n"};
const Text reason_folder_text = {"Причина: это папка, а не файл\n", "Reason: it is a folder, not a file\n"};
const Text reason_disk_full_text = {"Причина: на диске нет места\n", "Reason: the disk is full\n"};
const Text reason_read_only_text = {"Причина: файл только для чтения\n", "Reason: the file is read-only\n"};
const Text reason_held_open_text = {
    "Причина: файл открыт другой программой\n",
    "Reason: the file is held open by another program\n",
};
const Text out_of_memory_text = {
    "Не хватило памяти, работа прервана\n",
    "Not enough memory: the run was stopped\n",
};
// The limit is written into the words and not passed as an argument, so a changed limit in the
// reading code would not show here by itself.
const Text reason_line_too_long_text = {
    "Причина: в нём строка длиннее 64 МиБ\n",
    "Reason: it has a line longer than 64 MiB\n",
};
// For a cause that has no text of its own here. The words for the %s are passed in from outside
// this table, so they need not be in the language chosen.
const Text reason_system_format = {"Причина: %s\n", "Reason: %s\n"};
const Text reason_not_video_text = {"Причина: это не видеофайл\n", "Reason: it is not a video file\n"};
const Text reason_no_video_stream_text = {
    "Причина: в видеофайле нет видеопотока\n",
    "Reason: the video file has no video stream\n",
};
// Differs from reason_not_video_text: the file was recognised as a video, but its headers cannot
// be used.
const Text reason_damaged_video_text = {
    "Причина: заголовки видеофайла повреждены или неполны\n",
    "Reason: the video file's headers are damaged or incomplete\n",
};
// The 20 seconds are fixed in both texts, so they have to follow the time limit in the code that
// waits.
const Text reason_timed_out_text = {
    "Причина: система не прочла заголовки видеофайла за 20 секунд (файл, возможно, скачан не полностью)\n",
    "Reason: the system did not read the video file's headers within 20 seconds (the file may not be fully "
    "downloaded)\n",
};
const Text reason_empty_text = {"Причина: файл пуст\n", "Reason: the file is empty\n"};
const Text reason_binary_text = {
    "Причина: в начале файла нулевые или управляющие байты, это не текст\n",
    "Reason: the file starts with zero or control bytes, it is not text\n",
};
// Names the formats the program recognises, so a format added to the recognition belongs here too.
const Text reason_no_subtitle_format_text = {
    "Причина: нет ни разделов SSA/ASS ([Events]), ни субтитров SubRip, ни заголовка WEBVTT\n",
    "Reason: it has no SSA/ASS sections ([Events]), no SubRip subtitles and no WEBVTT header\n",
};
// Narrower than reason_no_subtitle_format_text: it names the one section that is missing, without
// which there are no lines to shift.
const Text reason_no_events_text = {"Причина: в нём нет раздела [Events]\n", "Reason: it has no [Events] section\n"};
// Leaves both causes open, where reason_not_video_text is sure of its one.
const Text reason_unknown_format_text = {
    "Причина: это не видеофайл или система не знает его формата\n",
    "Reason: it is not a video file, or the system does not know its format\n",
};

const Text align_by_subtitles_format = {"Выровнять время по файлу субтитров '%s'\n",
                                        "Line the times up with the subtitle file '%s'\n"};
// The track's description follows, on the same line.
const Text align_by_track_format = {"Выровнять время по субтитрам видеофайла '%s', дорожка %d: ",
                                    "Line the times up with the subtitles of the video file '%s', track %d: "};
// A piece of a track's description, without a newline. The Russian puts the number after the noun,
// as the noun's ending would otherwise have to change with the number (1 строка, 2 строки, 5
// строк).
const Text track_lines_format = {"строк: %d", "%d lines"};
const Text track_no_language_text = {"язык не указан", "no language"};
const Text track_forced_text = {"только надписи (forced)", "forced"};
// Begins a line of the list announced by reason_no_such_track_format; the description and the
// newline come after it.
const Text track_listed_format = {"  дорожка %d: ", "  track %d: "};
const Text align_by_speech_format = {
    "Выровнять время по речи в видеофайле '%s' (найдено отрезков речи: %ld)\n",
    "Line the times up with the speech in the video file '%s' (speech spans found: %ld)\n",
};
const Text alignment_table_title = {"Найденные сдвиги (жёсткие):\n", "Shifts found (hard):\n"};
// The percentage is passed in, not worked out here: 180, 200, 90 and 12 print as "180 of 200 lines
// (90%)" and chance "at most 12%". In a format %% prints one percent sign.
const Text alignment_trust_format = {
    "Совпали с образцом %d из %d строк (%d%%); случайно совпадает не больше %d%%\n",
    "Lined up with the reference: %d of %d lines (%d%%); chance lines up at most %d%%\n",
};
// Takes the same four numbers in the same order as alignment_trust_format, so one argument list
// serves both kinds of reference.
const Text alignment_speech_trust_format = {
    "Начинаются вместе с речью %d из %d строк (%d%%); случайно - не больше %d%%\n",
    "Start with the speech: %d of %d lines (%d%%); by chance at most %d%%\n",
};
// These lines have nothing in the reference to be compared with, so their shift is taken from the
// lines next to them and is less certain than the rest.
const Text alignment_outside_format = {
    "Вне времени образца, сдвинуты вместе с соседними строк: %d\n",
    "Outside the reference's time, moved with their neighbours: %d lines\n",
};
// The ratio comes as a string. With 1.01 a time of 100 seconds becomes 101 seconds.
const Text alignment_free_ratio_format = {
    "Изменить скорость: время умножается на %s (это не переход между известными частотами кадров)\n",
    "Change the speed: times are multiplied by %s (no change between known frame rates)\n",
};
const Text alignment_checked_text = {"Только проверка: ничего не записано\n", "Only a check: nothing was written\n"};
// Says only that the alignment failed; one of the reasons below tells why.
const Text alignment_refused_format = {"Не удалось выровнять время по '%s', ничего не записано\n",
                                       "Could not line the times up with '%s', nothing was written\n"};
// What has been read from a pipe cannot be read again. The quoted name may be "-" or /dev/stdin,
// as both mean standard input.
const Text alignment_needs_file_format = {
    "Для -a входной файл читается дважды, поэтому '%s' (стандартный ввод) не подходит: укажите файл\n",
    "With -a the input is read twice, so '%s' (standard input) will not do: name a file\n",
};
const Text reference_unread_format = {"Ошибка чтения образца '%s'\n", "Error reading the reference '%s'\n"};
// The limit is an argument, so the text follows the code. Signs, songs and notes do not count, so
// a file with many lines can still have too few.
const Text reason_too_few_lines_format = {"Причина: во входном файле или в образце меньше %d строк, по которым можно выровнять (не надписей, песен и пометок)\n",
                                          "Reason: the input or the reference has fewer than %d lines to line up by (not signs, songs or notes)\n"};
const Text reason_too_many_lines_format = {"Причина: во входном файле или в образце больше %d строк, а -a выравнивает не больше\n",
                                           "Reason: the input or the reference has more than %d lines; -a lines up at most that many\n"};
const Text reason_alignment_file_too_large_format = {
    "Причина: файл '%s' больше %ld МБ, а -a читает файлы субтитров не больше\n",
    "Reason: the file '%s' is larger than %ld MB; -a reads subtitle files of at most that size\n",
};
// The order is lines matched, lines compared, lines needed; all are ints, so a swap would go
// unnoticed.
const Text reason_too_few_close_format = {
    "Причина: с образцом совпали только %d строк из %d, нужно не меньше %d\n",
    "Reason: only %d of %d lines line up with the reference; at least %d are needed\n",
};
// Better than chance is not enough by itself: with 40, 35 and 50 the lines beat chance by 5 points
// and are still refused, as 50% were needed.
const Text reason_near_chance_format = {
    "Причина: с образцом совпали %d%% строк, но и случайно совпадает до %d%%; нужно не меньше %d%%\n",
    "Reason: %d%% of the lines line up with the reference, but chance lines up as many as %d%%; "
    "at least %d%% are needed\n",
};
// The counterpart of reason_too_few_close_format for a film's speech, with the same arguments in
// the same order.
const Text reason_speech_too_few_close_format = {
    "Причина: вместе с речью начинаются только %d строк из %d, нужно не меньше %d\n",
    "Reason: only %d of %d lines start with the speech; at least %d are needed\n",
};
const Text reason_speech_near_chance_format = {
    "Причина: вместе с речью начинаются %d%% строк, но и случайно - до %d%%; нужно не меньше %d%%\n",
    "Reason: %d%% of the lines start with the speech, but by chance as many as %d%%; at least %d%% are needed\n",
};
// Concerns one stretch of the file, which can be doubtful even where the file as a whole lines up
// well. Both ends of the stretch are passed as strings.
const Text reason_part_near_chance_format = {
    "Причина: строки с %s по %s совпадают с образцом не больше, чем случайно\n",
    "Reason: the lines from %s to %s line up with the reference no better than by chance\n",
};
const Text reason_speech_part_near_chance_format = {
    "Причина: строки с %s по %s начинаются вместе с речью не чаще, чем случайно\n",
    "Reason: the lines from %s to %s start with the speech no more often than by chance\n",
};
const Text reason_too_many_breaks_format = {"Причина: найдено больше %d разрывов\n",
                                            "Reason: more than %d breaks were found\n"};
const Text reason_no_subtitle_track_text = {
    "Причина: в видеофайле нет дорожки субтитров, время которой программа читает\n",
    "Reason: the video file has no subtitle track whose times the program reads\n",
};
// Ends in a colon because the film's tracks are listed below it, for the user to choose one that
// exists.
const Text reason_no_such_track_format = {"Причина: в видеофайле нет дорожки субтитров '%s'; его дорожки:\n",
                                          "Reason: the video file has no subtitle track '%s'; its tracks are:\n"};
// The track is there, unlike in reason_no_such_track_format, but the kind of subtitles it holds
// gives the program no times.
const Text reason_track_not_read_format = {
    "Причина: на дорожке %d субтитры %s, их время программа не читает\n",
    "Reason: track %d holds %s subtitles, whose times the program does not read\n",
};
// VobSub subtitles come as two files: the index holds the times and the .sub file the pictures, so
// one is not enough without the other.
const Text reason_index_without_sub_text = {
    "Причина: это индекс VobSub, а рядом с ним нет файла .sub с тем же именем\n",
    "Reason: it is a VobSub index, and no .sub file of the same name is beside it\n",
};
// The colon after the second %s belongs to the text, so the choice is passed without it: "eng" is
// shown as 'eng:'.
const Text choice_needs_film_format = {
    "Образец '%s' - файл субтитров: дорожку или речь ('%s:') можно выбрать только в видеофайле\n",
    "The reference '%s' is a subtitle file: a track or the speech ('%s:') can be chosen only in a video file\n",
};
// For a choice with nothing after its colon, such as -a2: alone.
const Text choice_needs_name_format = {
    "Неверный образец '%s': после выбора нужно имя видеофайла, например -a2:film.mkv или -aspeech:film.mkv\n",
    "Invalid reference '%s': a video file's name is needed after the choice, e.g. -a2:film.mkv or -aspeech:film.mkv\n",
};
// Gives both causes, since a film without subtitles and one whose subtitles the system cannot read
// look the same from here.
const Text reason_platform_shows_no_track_text = {
    "Причина: система не показывает субтитров этого видеофайла (их нет или она не умеет их читать)\n",
    "Reason: the system shows no subtitles of this video file (it has none, or none the system reads)\n",
};
const Text reason_no_audio_text = {"Причина: в файле нет звука\n", "Reason: the file has no sound\n"};
const Text reason_damaged_media_text = {"Причина: файл повреждён или неполон\n",
                                        "Reason: the file is damaged or incomplete\n"};
// Takes two strings, the library's name and then the package that brings it, as the two can
// differ.
const Text reason_library_missing_format = {"Причина: не установлена библиотека %s (apt-get install %s)\n",
                                            "Reason: the library %s is not installed (apt-get install %s)\n"};
const Text reason_video_library_missing_format = {
    "Причина: не загружается библиотека, которая читает видеофайлы; установите пакет %s\n",
    "Reason: the library that reads video files does not load; install the package %s\n",
};
const Text reason_no_media_reader_text = {"Причина: эта сборка не читает видеофайлы, кроме AVI\n",
                                          "Reason: this build reads no video files but AVI\n"};
const Text reason_speech_failed_text = {"Причина: не удалось найти речь в звуке файла\n",
                                        "Reason: no speech could be found in the file's sound\n"};
// Has a reason of its own because a Latin letter in UTF-32 carries three zero bytes, so such a
// text could pass for the binary file of reason_binary_text.
const Text reason_utf32_text = {"Причина: текст в кодировке UTF-32, её программа не читает\n",
                                "Reason: the text is in UTF-32, which the program does not read\n"};
// Speaks of the start of the file only, the part that shows whether it holds subtitles;
// script_malformed_format makes no such limit.
const Text reason_bad_utf16_text = {
    "Причина: неверный текст UTF-16 в начале файла (непарный суррогат)\n",
    "Reason: invalid UTF-16 text at the start of the file (an unpaired surrogate)\n",
};

// Printed when the output is standard output or exists as something other than a folder. A name
// that does not exist yet is accepted, and the folder is made later.
const Text output_not_folder_format = {
    "'%s' - не папка: вход - папка, значит, и выход - папка; ничего не записано\n",
    "'%s' is not a folder: the input is a folder, so the output is one too; nothing was written\n",
};
// Results keep their files' names, so writing into the input folder would replace the very files
// being read.
const Text output_is_input_folder_format = {
    "Выходная папка '%s' - та же, что входная, а во входную папку ничего не пишется; ничего не записано\n",
    "The output folder '%s' is the input folder, which is never written; nothing was written\n",
};
// Printed before a reference is read and before the output folder is made, so a fruitless run
// leaves no empty folder behind.
const Text no_subtitle_files_format = {"В папке '%s' нет файлов субтитров, ничего не записано\n",
                                       "The folder '%s' holds no subtitle files, nothing was written\n"};
// The reason follows on the next line. The file stays in the results as skipped, and the exit
// status does not change for it.
const Text skipped_not_subtitles_format = {"Пропущен '%s': это не файл субтитров\n",
                                           "Skipped '%s': it is not a subtitle file\n"};
// Printed just before the first pair, so it does not appear when no file found its video.
const Text pairs_title = {"Субтитры и их видео:\n", "Subtitles and their videos:\n"};
const Text pair_format = {"'%s' - '%s'\n", "'%s' - '%s'\n"};
// Takes the subtitle's name and then the folder of videos. Unlike a file without subtitles, this
// one makes the exit status 1.
const Text no_film_format = {"Пропущен '%s': в '%s' нет видео, с имени которого начинается его имя\n",
                             "Skipped '%s': no video in '%s' has a name it begins with\n"};
// With ep01.mkv and ep01.avi in the folder, ep01.srt fits both, and the program does not choose.
// Only the first two are named, even if more fit.
const Text two_films_format = {"Пропущен '%s': ему подходят два видео, '%s' и '%s'\n",
                               "Skipped '%s': two videos fit it, '%s' and '%s'\n"};
// Has no newline: it is a status line, shown again whenever a file is done or half a second has
// passed, until console_status_done() is called.
const Text folder_progress_format = {"Готово файлов: %d из %d", "Files done: %d of %d"};
// Names the film begun last; with several workers others may still be at work on earlier ones.
const Text folder_film_progress_format = {"Готово файлов: %d из %d; фильм '%s'", "Files done: %d of %d; film '%s'"};
const Text results_title = {"\nИтоги:\n", "\nResults:\n"};
const Text result_done_format = {"%s: готово\n", "%s: done\n"};
// Covers two cases: a file written with some events left without times (status 3), and one that
// ended with 0 but printed a problem on the way.
const Text result_warnings_format = {"%s: готово, с предупреждениями\n", "%s: done, with warnings\n"};
// The second %s is the last line of what the file printed as problems, taken without its newline,
// so an empty file reads "ep01.srt: refused. Reason: the file is empty". For this to tell the
// cause, the reason has to be the last thing printed.
const Text result_refused_format = {"%s: отказано. %s\n", "%s: refused. %s\n"};
const Text result_not_subtitles_format = {"%s: пропущен, это не файл субтитров\n",
                                          "%s: skipped, it is not a subtitle file\n"};
// Counted as skipped together with the files that hold no subtitles, though only this kind makes
// the run fail.
const Text result_no_film_format = {"%s: пропущен, нет своего видео\n", "%s: skipped, no video of its own\n"};
// The last four numbers add up to the first, as each file has one verdict: 5 files may be 2 done,
// 1 with warnings, 1 refused and 1 skipped. All five are ints, so only their order tells them
// apart.
const Text results_total_format = {
    "Файлов: %d; готово: %d, с предупреждениями: %d, отказано: %d, пропущено: %d\n",
    "Files: %d; done: %d, with warnings: %d, refused: %d, skipped: %d\n",
};
